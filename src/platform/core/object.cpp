/*
 * Gives each live object a slot in the shared table and recycles the slots of deleted ones.
 */
#include "platform/core/object.h"

namespace pp {

Object::Object() {
  auto& entries = detail::objectEntries;
  auto& free = detail::freeObjectSlots;
  if (entries.empty()) entries.emplace_back();  // slot 0
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<uint32_t>(entries.size());
    entries.emplace_back();
  }
  entries[index].object = this;
  // The generation was raised when the slot was freed, so a handle {5, 1} stays empty after slot 5
  // is reused as {5, 2}.
  slot_ = {index, entries[index].generation};
}

void Object::RenewIdentity() {
  detail::ObjectEntry& e = detail::objectEntries[slot_.index];
  slot_.generation = ++e.generation;
}

Object::~Object() {
  detail::ObjectEntry& e = detail::objectEntries[slot_.index];
  e.object = nullptr;
  ++e.generation;
  detail::freeObjectSlots.push_back(slot_.index);
}

}  // namespace pp
