#pragma once
// A named node of the scene: tag, physics layer, activation, a transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace pp {

class World;
class TypeInfo;

class GameObject : public Object {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  std::string sceneId;  // the id it had in its content file, if any

  int layer() const { return layer_; }
  void SetLayer(int layer);

  World& world() const { return world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);
  bool CompareTag(std::string_view t) const { return tag == t; }
  bool isDestroyed() const { return destroyed_; }

  // Components, in the order they were added.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* GetComponent(const TypeInfo& type) const;
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren() const;

  // Adds a component; on an active object it is created and enabled at once.
  Component* AddComponent(std::unique_ptr<Component> c);
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(std::make_unique<T>()));
  }

 private:
  friend class Transform;
  friend class World;
  void OnParentChanged(bool wasActive);
  void RefreshActive();  // recomputes activeInHierarchy down the subtree, running callbacks

  World& world_;
  Transform transform_{this};
  std::vector<std::unique_ptr<Component>> components_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // becomes true when the world first activates it
  bool destroyed_ = false;
  bool inWorld_ = false;          // false for objects still being built (loading, copying)
  uint64_t seq_ = 0;              // creation order in its world
  uint32_t componentOrders_ = 0;  // the next Component::order_ on this object
  ObjectSlot copiedFrom_;         // the object this one is a copy of, if any
};

template <class T>
T* Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren() const {
  if (activeInHierarchy_)
    if (T* t = GetComponent<T>()) return t;
  for (Transform* c : transform_.children())
    if (T* t = c->gameObject()->GetComponentInChildren<T>()) return t;
  return nullptr;
}

}  // namespace pp
