/*
 * Looks up types, fields and operations by name, and copied objects by their original. Component
 * types and static types sit in two separate registries of plain pointers, which are never freed
 * here.
 */
#include "platform/core/type_info.h"

#include <algorithm>

namespace pp {
namespace {

// Returns the first match or nullptr; the pointer goes stale if the vector reallocates.
template <class T>
const T* FindByName(const std::vector<T>& v, std::string_view n) {
  auto it = std::find_if(v.begin(), v.end(), [&](const T& x) { return x.name == n; });
  return it == v.end() ? nullptr : &*it;
}

// Created on first use, so Add works even during the static initialisation of another source file.
std::vector<TypeInfo*>& types() {
  static std::vector<TypeInfo*> t;
  return t;
}

std::vector<StaticTypeInfo*>& staticTypes() {
  static std::vector<StaticTypeInfo*> t;
  return t;
}

}  // namespace

// Binary search, so the map must be sorted by original; an object outside the copied subtree gives
// nullptr.
Object* RemapContext::Find(const Object* o) const {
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

// Duplicate names are not refused; Find returns the one added first.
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
