/*
 * Holds the process-wide lists of described classes and answers lookups by name with a linear
 * scan, where the first match wins and nullptr means none. Registering checks no duplicates, and
 * the lists keep bare pointers, so a registered description must outlive its use.
 */
#include "platform/core/type_info.h"

#include <algorithm>

#include "platform/core/component.h"

namespace pp {
namespace {

template <class T>
const T* FindByName(const std::vector<T>& v, std::string_view n) {
  auto it = std::find_if(v.begin(), v.end(), [&](const T& x) { return x.name == n; });
  return it == v.end() ? nullptr : &*it;
}

std::vector<TypeInfo*>& types() {
  // Built on first use, so that a static initialiser in another source file can register a class
  // whatever the initialisation order.
  static std::vector<TypeInfo*> t;
  return t;
}

std::vector<StaticTypeInfo*>& staticTypes() {
  static std::vector<StaticTypeInfo*> t;
  return t;
}

}  // namespace

uint32_t TypeInfo::NextId() {
  static uint32_t next = 0;
  return ++next;
}

bool TypeInfo::Includes(const Component& c) const {
  const uint32_t of = c.type().id;
  // Hand-built descriptions all share id 0, so one kept answer could be wrong for another class;
  // these are asked afresh.
  if (of == 0) return isInstance(c);
  if (of >= includes_.size()) includes_.resize(of + 1, -1);
  int8_t& known = includes_[of];
  if (known < 0) known = isInstance(c) ? 1 : 0;
  return known == 1;
}

Object* RemapContext::Find(const Object* o) const {
  // The binary search needs the map sorted by original; nullptr means the object lies outside the
  // copied subtree.
  auto it = std::lower_bound(map->begin(), map->end(), o,
                             [](const Pair& p, const Object* key) { return p.first < key; });
  return it != map->end() && it->first == o ? it->second : nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  return FindByName(fields, n);
}
const OpInfo* TypeInfo::FindOp(std::string_view n) const {
  return FindByName(ops, n);
}

void TypeRegistry::Add(TypeInfo* t) {
  types().push_back(t);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  for (TypeInfo* t : types())
    if (t->name == name) return t;
  return nullptr;
}

const std::vector<TypeInfo*>& TypeRegistry::All() {
  return types();
}

const StaticFieldInfo* StaticTypeInfo::FindField(std::string_view n) const {
  return FindByName(fields, n);
}
const StaticOpInfo* StaticTypeInfo::FindOp(std::string_view n) const {
  return FindByName(ops, n);
}

void StaticTypeInfo::Add(StaticTypeInfo* t) {
  staticTypes().push_back(t);
}

const StaticTypeInfo* StaticTypeInfo::Find(std::string_view name) {
  for (StaticTypeInfo* t : staticTypes())
    if (t->name == name) return t;
  return nullptr;
}

}  // namespace pp
