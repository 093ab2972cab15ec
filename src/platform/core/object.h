#pragma once
// Base of every scene thing that can be referred to weakly: game objects and components.
#include <cstdint>
#include <string>
#include <vector>

namespace pp {

// A slot in the process-wide table of live objects. A handle stores the slot and the
// generation it saw; once the object is gone the generation moves on and the handle reads empty.
struct ObjectSlot {
  uint32_t index = 0;
  uint32_t generation = 0;
  constexpr bool operator==(const ObjectSlot&) const = default;
};

class Object;

namespace detail {
struct ObjectEntry {
  Object* object = nullptr;
  uint32_t generation = 1;
};
// The process-wide table of live objects, indexed by slot. Slot 0 is never handed out, so a zero
// handle reads as empty. Constant-initialised, so it outlives every object.
inline std::vector<ObjectEntry> objectEntries;
inline std::vector<uint32_t> freeObjectSlots;
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  // A copy is a new object with a slot of its own.
  Object(const Object&) : Object() {}
  Object& operator=(const Object&) { return *this; }

  ObjectSlot slot() const { return slot_; }
  // Gives this object a new identity in its slot: handles to the old one read empty.
  void RenewIdentity();
  // Looks a slot up: nullptr once that object has been deleted. Inline: every handle
  // dereference comes here.
  static Object* Resolve(ObjectSlot s) {
    const auto& entries = detail::objectEntries;
    if (s.index == 0 || s.index >= entries.size()) return nullptr;
    const detail::ObjectEntry& e = entries[s.index];
    return e.generation == s.generation ? e.object : nullptr;
  }

 private:
  ObjectSlot slot_;
};

}  // namespace pp
