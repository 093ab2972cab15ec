/*
 * Keeps an object's active state in step with its own switch and its ancestors, and attaches
 * components. SetActive and OnParentChanged both lead to RefreshActive, which tells the world of a
 * change and then descends to the children. AddComponent starts a component at once if the object
 * is already active.
 */
#include "platform/core/game_object.h"

#include "platform/core/type_info.h"
#include "platform/core/world.h"

namespace pp {

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(world) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  if (layer_ == layer) return;
  layer_ = layer;
  world_.NoteStateChange();
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  RefreshActive();
}

void GameObject::OnParentChanged(bool wasActive) {
  // A differing flag means the state has changed since `wasActive` was taken, so no second refresh
  // runs.
  if (wasActive != activeInHierarchy_) return;
  RefreshActive();
}

void GameObject::RefreshActive() {
  Transform* p = transform_.parent();
  bool now = inWorld_ && !destroyed_ && activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  // Stored before the callbacks, so they see the new state and a nested refresh with the same
  // result stops above.
  activeInHierarchy_ = now;
  if (now)
    world_.OnBecameActive(*this);
  else
    world_.OnBecameInactive(*this);
  // Children are visited by index: callbacks may add or move objects.
  for (size_t i = 0; i < transform_.children().size(); ++i)
    transform_.children()[i]->gameObject()->RefreshActive();
}

bool IsInstanceOf(const TypeInfo& type, const Component& c) {
  return type.Includes(c);
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
  for (auto& c : components_)
    if (type.Includes(*c)) return c.get();
  return nullptr;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // The owner must be set before Awake, which may use transform() or world().
  raw->owner_ = this;
  raw->order_ = componentOrders_++;
  components_.push_back(std::move(c));
  world_.NoteHierarchyChange();
  if (activeInHierarchy_) {
    raw->awoken_ = true;
    raw->Awake();
    // Read after Awake, which may have switched the component off.
    if (raw->enabled_) world_.EnableComponent(*raw);
  }
  return raw;
}

}  // namespace pp
