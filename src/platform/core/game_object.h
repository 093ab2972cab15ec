#pragma once
// A named node of the scene: tag, physics layer, activation, a transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace pp {

class World;
class TypeInfo;

// Whether `c` is an instance of the class `type` describes (TypeInfo::Includes).
bool IsInstanceOf(const TypeInfo& type, const Component& c);

// A class that describes itself (PP_COMPONENT(T) in T, not only in a base).
template <class T>
concept DescribedComponent = requires {
  typename T::DescribedClass;
}
&&std::is_same_v<typename T::DescribedClass, std::remove_cv_t<T>>;

// `c` as a T, or null: a described class is looked up by its TypeInfo, whose answers are kept;
// any other (an interface such as Drawable) by dynamic_cast.
template <class T>
T* ComponentAs(Component* c) {
  if constexpr (DescribedComponent<T>)
    return IsInstanceOf(std::remove_cv_t<T>::StaticType(), *c) ? static_cast<T*>(c) : nullptr;
  else
    return dynamic_cast<T*>(c);
}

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
  // Rises with every object its world makes (or reuses): the scene's objects() are in this order.
  uint64_t creationOrder() const { return seq_; }

  // Components, in the order they were added.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* GetComponent(const TypeInfo& type) const;
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (T* t = ComponentAs<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (T* t = ComponentAs<T>(c.get())) out.push_back(t);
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

// Shows or hides `o` when there is one: for references the content may leave unset.
inline void SetActive(GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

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
