#pragma once
// Base of every behaviour attached to a game object, with the life cycle the engine drives:
// Awake (created) -> OnEnable -> Start (before its first frame) -> Update every frame ->
// OnDisable -> OnDestroy; trigger contacts and application pause in between.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace pp {

class GameObject;
class Transform;
class TypeInfo;
class Collider2D;
class World;
template <class T>
class ClassBuilder;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  virtual const TypeInfo& type() const = 0;
  virtual std::unique_ptr<Component> CloneComponent() const = 0;
  // Makes this component what CloneComponent of `original` (same class) would have made, in
  // place: spawned copies are reused this way (see World::Instantiate).
  virtual void AssignFrom(const Component& original) = 0;

  GameObject* gameObject() const { return owner_; }
  Transform* transform() const;
  World* world() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;

  // Engine-called entry points.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}

  // Named delayed calls of this component's own operations.
  void Invoke(std::string_view op, float delay);
  void InvokeRepeating(std::string_view op, float delay, float every);
  void CancelInvoke(std::string_view op = {});
  bool IsInvoking(std::string_view op = {}) const;

  // Runs the routine at once up to its first wait; it then belongs to this component.
  void StartCoroutine(Routine routine);
  void StopAllCoroutines();

  template <class T>
  T* GetComponent() const;

  // Whether the class has an Update of its own (TypeInfo::hasUpdate), looked up once.
  bool HasUpdate() const {
    if (hasUpdate_ < 0) hasUpdate_ = TypeHasUpdate();
    return hasUpdate_ != 0;
  }

 protected:
  // Copies made for templates keep the enabled flag only; identity and state are new.
  Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
  // The same for a component that is being reused: its life cycle starts over (see World).
  // Safe on itself: it copies one flag.
  // NOLINTNEXTLINE(bugprone-unhandled-self-assignment)
  Component& operator=(const Component& o) {
    enabled_ = o.enabled_;
    return *this;
  }

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool pendingRemoval_ = false;
  bool updating_ = false;          // in the world's list of components whose Update runs
  uint32_t order_ = 0;             // position among its object's components, in the order added
  mutable int8_t hasUpdate_ = -1;  // unknown until first asked
  bool TypeHasUpdate() const;
};

}  // namespace pp

// Inside a component class: its run-time type, its copy for templates.
#define PP_COMPONENT(T)                                                    \
 public:                                                                   \
  using DescribedClass = T;                                                \
  static const ::pp::TypeInfo& StaticType();                               \
  const ::pp::TypeInfo& type() const override {                            \
    return StaticType();                                                   \
  }                                                                        \
  std::unique_ptr<::pp::Component> CloneComponent() const override {       \
    return std::make_unique<T>(*this);                                     \
  }                                                                        \
  void AssignFrom(const ::pp::Component& original) override {              \
    static_assert(std::is_copy_assignable_v<T>,                            \
                  "a component's copy assignment must make what its "      \
                  "copy constructor makes, so that copies can be reused"); \
    *this = static_cast<const T&>(original);                               \
  }                                                                        \
  static void Describe(::pp::ClassBuilder<T>& c);                          \
                                                                           \
 private:

// In the component's source file, next to its Describe.
// It also registers the type by name when the program starts.
#define PP_DEFINE_COMPONENT(T)                                             \
  const ::pp::TypeInfo& T::StaticType() {                                  \
    return ::pp::BuildTypeInfo<T>(#T);                                     \
  }                                                                        \
  namespace {                                                              \
  [[maybe_unused]] const bool pp_registered_##T = (T::StaticType(), true); \
  }
