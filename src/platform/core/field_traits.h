#pragma once
// How each kind of field value is read from content, shown as JSON and re-pointed in copies.
// Other modules add specialisations for their asset types (sprites, clips, curves).
#include <concepts>
#include <limits>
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
struct FieldTraits;  // ToJson, FromJson, kHasRefs, Remap, Target

template <class T>
concept Arithmetic = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

// A JSON value as an error message shows it: compact, cut after a few dozen characters.
std::string ShownJson(const Json& j);

// The value of a JSON number that is a whole number from `min` to `max`; throws FieldError
// otherwise. Floats count when they have no fraction (3.0).
long long JsonIntegerIn(const Json& j, long long min, long long max);
unsigned long long JsonUnsignedIn(const Json& j, unsigned long long max);
// A JSON number within the range of a float.
float JsonFloat(const Json& j);

template <Arithmetic T>
struct FieldTraits<T> {
  static constexpr bool kHasRefs = false;
  static Json ToJson(const T& v) { return v; }
  static void FromJson(const Json& j, T& v, const LoadContext&) {
    using Limits = std::numeric_limits<T>;
    if constexpr (std::is_floating_point_v<T> && sizeof(T) <= sizeof(float)) {
      v = JsonFloat(j);
    } else if constexpr (std::is_floating_point_v<T>) {
      if (!j.is_number()) throw FieldError("expected a number, got " + ShownJson(j));
      v = j.get<T>();
    } else if constexpr (std::is_signed_v<T>) {
      v = static_cast<T>(JsonIntegerIn(j, Limits::min(), Limits::max()));
    } else {
      v = static_cast<T>(JsonUnsignedIn(j, Limits::max()));
    }
  }
};

template <>
struct FieldTraits<bool> {
  static constexpr bool kHasRefs = false;
  static Json ToJson(bool v) { return v; }
  // true or false; 1 and 0 are taken for them.
  static void FromJson(const Json& j, bool& v, const LoadContext&) {
    if (j.is_boolean())
      v = j.get<bool>();
    else if (j.is_number())
      v = JsonIntegerIn(j, 0, 1) != 0;
    else
      throw FieldError("expected true or false, got " + ShownJson(j));
  }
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
  static Json ToJson(T v) { return static_cast<int>(v); }
  static void FromJson(const Json& j, T& v, const LoadContext&) {
    int value = static_cast<int>(JsonIntegerIn(j, 0, kMaxEnumValue));
    if (!EnumNamesIn<T>(value, std::make_integer_sequence<int, kMaxEnumValue + 1>()))
      throw FieldError(std::to_string(value) + " is not one of the values this field takes");
    v = static_cast<T>(value);
  }
};

template <>
struct FieldTraits<std::string> {
  static constexpr bool kHasRefs = false;
  static Json ToJson(const std::string& v) { return v; }
  static void FromJson(const Json& j, std::string& v, const LoadContext&) {
    if (j.is_string())
      v = j.get<std::string>();
    else if (j.is_number())
      v = j.dump();
    else
      throw FieldError("expected a text, got " + ShownJson(j));
  }
};

// Operation arguments only: the view lives as long as the JSON argument of the call.
template <>
struct FieldTraits<std::string_view> {
  static constexpr bool kHasRefs = false;
  static Json ToJson(std::string_view v) { return std::string(v); }
  static void FromJson(const Json& j, std::string_view& v, const LoadContext&) {
    if (!j.is_string()) throw FieldError("expected a text, got " + ShownJson(j));
    v = j.get_ref<const std::string&>();
  }
};

template <>
struct FieldTraits<Json> {
  static constexpr bool kHasRefs = false;
  static Json ToJson(const Json& v) { return v; }
  static void FromJson(const Json& j, Json& v, const LoadContext&) { v = j; }
};

template <>
struct FieldTraits<Vec2> {
  static constexpr bool kHasRefs = false;
  static Json ToJson(Vec2 v) { return Json::array({v.x, v.y}); }
  static void FromJson(const Json& j, Vec2& v, const LoadContext&);
};

template <>
struct FieldTraits<Vec3> {
  static constexpr bool kHasRefs = false;
  static Json ToJson(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
  static void FromJson(const Json& j, Vec3& v, const LoadContext&);
};

template <>
struct FieldTraits<Color> {
  static constexpr bool kHasRefs = false;
  static Json ToJson(Color c) { return Json::array({c.r, c.g, c.b, c.a}); }
  // [r, g, b(, a)] in 0..1, or "#rrggbb" / "#rrggbbaa".
  static void FromJson(const Json& j, Color& c, const LoadContext&);
};

// References. In content: "#id" (an object of the same file), "$name" (a template) or null.
// Internally a direct handle may be passed as {"$slot": [index, generation]}.
Object* ResolveObjectJson(const Json& j, const LoadContext& ctx);
Json ObjectRefJson(const Object* o);
Json SlotJson(const Object* o);

template <class T>
requires std::derived_from<T, Object>
struct FieldTraits<Ref<T>> {
  static constexpr bool kHasRefs = true;
  static Json ToJson(const Ref<T>& r) { return ObjectRefJson(r.get()); }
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
  static Json ToJson(const std::vector<T>& v) {
    Json a = Json::array();
    for (const T& x : v) a.push_back(Item::ToJson(x));
    return a;
  }
  static void FromJson(const Json& j, std::vector<T>& v, const LoadContext& ctx) {
    if (!j.is_array()) throw FieldError("expected a list, got " + ShownJson(j));
    std::vector<T> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        Item::FromJson(j[i], out[i], ctx);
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
  std::function<Json(const R&)> get;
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
        [member](const R& r) { return Tr::ToJson(r.*member); },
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
  static Json ToJson(const R& r) {
    Json o = Json::object();
    for (const auto& f : Fields()) o[f.name] = f.get(r);
    return o;
  }
  static void FromJson(const Json& j, R& r, const LoadContext& ctx) {
    if (!j.is_object()) throw FieldError("expected an object, got " + ShownJson(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
      const RecordField<R>* f = nullptr;
      for (const auto& x : Fields())
        if (x.name == it.key()) f = &x;
      if (!f) throw FieldError("unknown field '" + it.key() + "'");
      try {
        f->set(r, it.value(), ctx);
      } catch (const FieldError& e) {
        throw FieldError(it.key() + ": " + e.what());
      }
    }
  }
  static void Remap(R& r, const RemapContext& ctx) {
    for (const auto& f : Fields())
      if (f.remap) f.remap(r, ctx);
  }
};

}  // namespace pp

#include "platform/core/field_traits_ref.h"
