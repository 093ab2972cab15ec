#pragma once
// Run-time description of component classes: their scene-set fields and public operations by
// name. Each class declares them once (a static Describe); that one declaration serves the
// scene loader, template copies, button and animation-event bindings, named delayed calls and
// the headless driver.
//
// A component class's accessors take JSON by reference, so that describing one needs only the
// declaration of Json; the sources that read or build values include <nlohmann/json.hpp>.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pp {

using Json = nlohmann::json;

class Object;
class Component;
class GameObject;
class AssetDatabase;

// Raised by field conversions on a value that does not fit the field.
struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What a field value may refer to while it is read from content.
struct LoadContext {
  // "#id" names an object of the file being loaded; "$name" a template.
  std::function<GameObject*(std::string_view)> resolveObject;
  AssetDatabase* assets = nullptr;
};

// Original -> copy, for every object and component of a copied subtree, sorted by original.
struct RemapContext {
  using Pair = std::pair<const Object*, Object*>;
  const std::vector<Pair>* map = nullptr;
  Object* Find(const Object* o) const;
};

struct FieldInfo {
  std::string name;
  std::function<void(const Component&, Json& out)> get;
  std::function<void(Component&, const Json&, const LoadContext&)> set;
  // Re-points references into a copied subtree; empty when the field holds none.
  std::function<void(Component&, const RemapContext&)> remap;
  // The object a reference field points to (nullptr when empty); empty for other fields.
  std::function<Object*(const Component&)> target;
  // A reference every instance's content must set (see ClassBuilder::Required).
  bool required = false;
};

struct OpInfo {
  std::string name;
  size_t arity = 0;
  // Sets `result` to what the operation returns (null for none).
  std::function<void(Component&, const Json& args, const LoadContext&, Json& result)> call;
};

class TypeInfo {
 public:
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::function<bool(const Component&)> isInstance;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  // False when the class keeps Component's empty Update: the frame loop then skips it.
  bool hasUpdate = true;
  // Distinct for every class described, from 1; 0 for a TypeInfo built by hand.
  uint32_t id = 0;

  const FieldInfo* FindField(std::string_view n) const;
  const OpInfo* FindOp(std::string_view n) const;
  // isInstance(c), asked once for each class that `c` can be (its type()) and then kept: a
  // failed dynamic_cast compares type names, too dear for lookups made every frame. The
  // answer depends on that class alone, since type() names the most derived described class.
  // Main thread only, as the scene is.
  bool Includes(const Component& c) const;
  static uint32_t NextId();

 private:
  mutable std::vector<int8_t> includes_;  // by the id of type(): -1 not yet asked, else 0 or 1
};

class TypeRegistry {
 public:
  static void Add(TypeInfo* t);
  static const TypeInfo* Find(std::string_view name);
  static const std::vector<TypeInfo*>& All();
};

// Class-wide state exposed by name (shared state classes that have no instances); built by
// StaticBuilder, whose users read settings as JSON anyway, so values are returned by value.
struct StaticFieldInfo {
  std::string name;
  std::function<Json()> get;
  std::function<void(const Json&, const LoadContext&)> set;
};
struct StaticOpInfo {
  std::string name;
  size_t arity = 0;
  std::function<Json(const Json& args, const LoadContext&)> call;
};
struct StaticTypeInfo {
  std::string name;
  std::vector<StaticFieldInfo> fields;
  std::vector<StaticOpInfo> ops;
  const StaticFieldInfo* FindField(std::string_view n) const;
  const StaticOpInfo* FindOp(std::string_view n) const;
  static void Add(StaticTypeInfo* t);
  static const StaticTypeInfo* Find(std::string_view name);
};

}  // namespace pp
