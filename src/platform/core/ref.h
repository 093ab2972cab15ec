#pragma once
// Weak handle to a game object or component: reads as empty once the target is destroyed.
#include <cstddef>
#include <type_traits>

#include "platform/core/object.h"

namespace pp {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : slot_(p ? static_cast<const Object*>(p)->slot() : ObjectSlot{}) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(o.get()) {}

  T* get() const { return static_cast<T*>(Object::Resolve(slot_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  ObjectSlot slot_;
};

}  // namespace pp
