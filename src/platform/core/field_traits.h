#pragma once
// How each kind of field value is read from content, shown as JSON and re-pointed in copies.
// Other modules add specialisations for their asset types (sprites, clips, curves).
//
// The conversions are declared here and defined out of line (field_traits.cpp and the modules'
// own sources), so that a component's Describe instantiates only calls to declared functions:
// nothing here needs the complete Json type.
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/type_info.h"

namespace pp {

template <class T, class Enable = void>
struct FieldTraits;  // ToJson(value, out), FromJson, kHasRefs, Remap, Target

template <class T>
concept Arithmetic = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

// A JSON value as an error message shows it: compact, cut after a few dozen characters.
std::string ShownJson(const Json& j);
// A JSON value in full, as `dump()` writes it.
std::string DumpedJson(const Json& j);

// The value of a JSON number that is a whole number from `min` to `max`; throws FieldError
// otherwise. Floats count when they have no fraction (3.0).
long long JsonIntegerIn(const Json& j, long long min, long long max);
unsigned long long JsonUnsignedIn(const Json& j, unsigned long long max);
// A JSON number within the range of a float.
float JsonFloat(const Json& j);

// Building blocks for the conversions of lists, records and enums.
void SetJsonNull(Json& out);
// Makes `out` a list of `n` nulls.
void SetJsonList(Json& out, size_t n);
Json& JsonListItem(Json& list, size_t i);
// The number of items of a list; throws FieldError "expected a list" on anything else.
size_t JsonListSize(const Json& list);
const Json& JsonListItem(const Json& list, size_t i);
void SetJsonObject(Json& out);
// The member `key` of `object`, added as null when missing.
Json& JsonMember(Json& object, const std::string& key);
// Calls `visit(context, key, value)` for every member of `object`, in order; throws FieldError
// "expected an object" on anything else.
void ForEachJsonMember(const Json& object,
                       void (*visit)(void* context, const std::string& key, const Json& value),
                       void* context);
// Argument `i` (from 0) of an operation's argument list; throws FieldError "missing argument"
// when there is none.
const Json& ArgumentJson(const Json& args, size_t i);
// An enum value from 0 to `max` for which `named` holds; throws FieldError otherwise.
int JsonEnumIn(const Json& j, int max, bool (*named)(int));

// Defined for every arithmetic type in field_traits.cpp.
template <Arithmetic T>
struct FieldTraits<T> {
  static constexpr bool kHasRefs = false;
  static void ToJson(const T& v, Json& out);
  static void FromJson(const Json& j, T& v, const LoadContext&);
};

template <>
struct FieldTraits<bool> {
  static constexpr bool kHasRefs = false;
  static void ToJson(bool v, Json& out);
  // true or false; 1 and 0 are taken for them.
  static void FromJson(const Json& j, bool& v, const LoadContext&);
};

// Whether the enum T names the value `v`: the compiler spells a named value by its name in a
// function signature, an unnamed one as a cast, "(T)7".
template <auto V>
constexpr bool IsNamedEnumValue() {
  constexpr std::string_view signature = __PRETTY_FUNCTION__;
  constexpr size_t at = signature.find("V = ");
  return at != std::string_view::npos && signature[at + 4] != '(';
}

// Enum values from 0 to kMaxEnumValue are checked against the names of the enum; content may
// use only named ones.
inline constexpr int kMaxEnumValue = 63;

template <class T, int... I>
constexpr bool EnumNamesIn(int v, std::integer_sequence<int, I...>) {
  return ((v == I && IsNamedEnumValue<static_cast<T>(I)>()) || ...);
}

template <class T>
requires std::is_enum_v<T>
struct FieldTraits<T> {
  static constexpr bool kHasRefs = false;
  static void ToJson(T v, Json& out) { FieldTraits<int>::ToJson(static_cast<int>(v), out); }
  static void FromJson(const Json& j, T& v, const LoadContext&) {
    v = static_cast<T>(JsonEnumIn(j, kMaxEnumValue, [](int value) {
      return EnumNamesIn<T>(value, std::make_integer_sequence<int, kMaxEnumValue + 1>());
    }));
  }
};

template <>
struct FieldTraits<std::string> {
  static constexpr bool kHasRefs = false;
  static void ToJson(const std::string& v, Json& out);
  static void FromJson(const Json& j, std::string& v, const LoadContext&);
};

// Operation arguments only: the view lives as long as the JSON argument of the call.
template <>
struct FieldTraits<std::string_view> {
  static constexpr bool kHasRefs = false;
  static void ToJson(std::string_view v, Json& out);
  static void FromJson(const Json& j, std::string_view& v, const LoadContext&);
};

template <>
struct FieldTraits<Json> {
  static constexpr bool kHasRefs = false;
  static void ToJson(const Json& v, Json& out);
  static void FromJson(const Json& j, Json& v, const LoadContext&);
};

template <>
struct FieldTraits<Vec2> {
  static constexpr bool kHasRefs = false;
  static void ToJson(Vec2 v, Json& out);
  static void FromJson(const Json& j, Vec2& v, const LoadContext&);
};

template <>
struct FieldTraits<Vec3> {
  static constexpr bool kHasRefs = false;
  static void ToJson(Vec3 v, Json& out);
  static void FromJson(const Json& j, Vec3& v, const LoadContext&);
};

template <>
struct FieldTraits<Color> {
  static constexpr bool kHasRefs = false;
  static void ToJson(Color c, Json& out);
  // [r, g, b(, a)] in 0..1, or "#rrggbb" / "#rrggbbaa".
  static void FromJson(const Json& j, Color& c, const LoadContext&);
};

// References. In content: "#id" (an object of the same file), "$name" (a template) or null.
// Internally a direct handle may be passed as {"$slot": [index, generation]}.
Object* ResolveObjectJson(const Json& j, const LoadContext& ctx);
void ObjectRefJson(const Object* o, Json& out);
void SlotJson(const Object* o, Json& out);

template <class T>
requires std::derived_from<T, Object>
struct FieldTraits<Ref<T>> {
  static constexpr bool kHasRefs = true;
  static void ToJson(const Ref<T>& r, Json& out) { ObjectRefJson(r.get(), out); }
  static void FromJson(const Json& j, Ref<T>& r, const LoadContext& ctx);
  static void Remap(Ref<T>& r, const RemapContext& ctx) {
    if (Object* o = ctx.Find(r.get())) r = static_cast<T*>(o);
  }
  static Object* Target(const Ref<T>& r) { return r.get(); }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  using Item = FieldTraits<T>;
  static constexpr bool kHasRefs = Item::kHasRefs;
  static void ToJson(const std::vector<T>& v, Json& out) {
    SetJsonList(out, v.size());
    for (size_t i = 0; i < v.size(); ++i) Item::ToJson(v[i], JsonListItem(out, i));
  }
  static void FromJson(const Json& j, std::vector<T>& v, const LoadContext& ctx) {
    std::vector<T> out(JsonListSize(j));
    for (size_t i = 0; i < out.size(); ++i) {
      try {
        Item::FromJson(JsonListItem(j, i), out[i], ctx);
      } catch (const FieldError& e) {
        throw FieldError("item " + std::to_string(i) + ": " + e.what());
      }
    }
    v = std::move(out);
  }
  static void Remap(std::vector<T>& v, const RemapContext& ctx) {
    if constexpr (kHasRefs)
      for (T& x : v) Item::Remap(x, ctx);
  }
};

// Plain records (rows of content tables) describe their fields with a static Describe.
template <class R>
class RecordBuilder;

template <class R>
concept DescribedRecord = requires(RecordBuilder<R>& b) {
  R::Describe(b);
};

template <class R>
struct RecordField {
  std::string name;
  std::function<void(const R&, Json& out)> get;
  std::function<void(R&, const Json&, const LoadContext&)> set;
  std::function<void(R&, const RemapContext&)> remap;
};

template <class R>
class RecordBuilder {
 public:
  template <class M, class C>
  RecordBuilder& Field(const char* name, M C::*member) {
    using Tr = FieldTraits<M>;
    RecordField<R> f{
        name,
        [member](const R& r, Json& out) { Tr::ToJson(r.*member, out); },
        [member](R& r, const Json& j, const LoadContext& c) { Tr::FromJson(j, r.*member, c); },
        {}};
    if constexpr (Tr::kHasRefs)
      f.remap = [member](R& r, const RemapContext& c) { Tr::Remap(r.*member, c); };
    fields.push_back(std::move(f));
    return *this;
  }
  std::vector<RecordField<R>> fields;
};

template <DescribedRecord R>
struct FieldTraits<R> {
  static const std::vector<RecordField<R>>& Fields() {
    static const std::vector<RecordField<R>> f = [] {
      RecordBuilder<R> b;
      R::Describe(b);
      return b.fields;
    }();
    return f;
  }
  static constexpr bool kHasRefs = true;  // checked per field at run time
  static void ToJson(const R& r, Json& out) {
    SetJsonObject(out);
    for (const auto& f : Fields()) f.get(r, JsonMember(out, f.name));
  }
  static void FromJson(const Json& j, R& r, const LoadContext& ctx) {
    struct Reading {
      R& record;
      const LoadContext& ctx;
    } reading{r, ctx};
    ForEachJsonMember(
        j,
        [](void* context, const std::string& key, const Json& value) {
          Reading& reading = *static_cast<Reading*>(context);
          const RecordField<R>* f = nullptr;
          for (const auto& x : Fields())
            if (x.name == key) f = &x;
          if (!f) throw FieldError("unknown field '" + key + "'");
          try {
            f->set(reading.record, value, reading.ctx);
          } catch (const FieldError& e) {
            throw FieldError(key + ": " + e.what());
          }
        },
        &reading);
  }
  static void Remap(R& r, const RemapContext& ctx) {
    for (const auto& f : Fields())
      if (f.remap) f.remap(r, ctx);
  }
};

}  // namespace pp

#include "platform/core/field_traits_ref.h"
