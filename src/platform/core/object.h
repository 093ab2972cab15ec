#pragma once
// Base of every scene thing that can be referred to weakly: game objects and components.
#include <cstdint>
#include <string>

namespace pp {

// A slot in the process-wide table of live objects. A handle stores the slot and the
// generation it saw; once the object is gone the generation moves on and the handle reads empty.
struct ObjectSlot {
  uint32_t index = 0;
  uint32_t generation = 0;
  constexpr bool operator==(const ObjectSlot&) const = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  // A copy is a new object with a slot of its own.
  Object(const Object&) : Object() {}
  Object& operator=(const Object&) { return *this; }

  ObjectSlot slot() const { return slot_; }
  // Looks a slot up: nullptr once that object has been deleted.
  static Object* Resolve(ObjectSlot s);

 private:
  ObjectSlot slot_;
};

}  // namespace pp
