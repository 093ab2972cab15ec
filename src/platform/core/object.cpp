#include "platform/core/object.h"

#include <vector>

namespace pp {
namespace {

struct Entry {
  Object* object = nullptr;
  uint32_t generation = 1;
};

struct Table {
  std::vector<Entry> entries{Entry{}};  // slot 0 is never used, so a zero handle is empty
  std::vector<uint32_t> free;
};

Table& table() {
  static Table t;
  return t;
}

}  // namespace

Object::Object() {
  Table& t = table();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.entries.size());
    t.entries.push_back({});
  }
  t.entries[index].object = this;
  slot_ = {index, t.entries[index].generation};
}

Object::~Object() {
  Table& t = table();
  Entry& e = t.entries[slot_.index];
  e.object = nullptr;
  ++e.generation;
  t.free.push_back(slot_.index);
}

Object* Object::Resolve(ObjectSlot s) {
  Table& t = table();
  if (s.index == 0 || s.index >= t.entries.size()) return nullptr;
  const Entry& e = t.entries[s.index];
  return e.generation == s.generation ? e.object : nullptr;
}

}  // namespace pp
