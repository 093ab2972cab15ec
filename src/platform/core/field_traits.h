#pragma once
// How each kind of field value is read from content, shown as JSON and re-pointed in copies.
// Other modules add specialisations for their asset types (sprites, clips, curves).
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/type_info.h"

namespace pp {

template <class T, class Enable = void>
struct FieldTraits;  // ToJson, FromJson, kHasRefs, Remap, Target

template <class T>
concept Arithmetic = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

template <Arithmetic T>
struct FieldTraits<T> {
  static constexpr bool kHasRefs = false;
  static Json ToJson(const T& v) { return v; }
  static void FromJson(const Json& j, T& v, const LoadContext&) {
    if (!j.is_number()) throw FieldError("expected a number, got " + j.dump());
    if constexpr (std::is_integral_v<T>) {
      if (j.is_number_float()) {
        double d = j.get<double>();
        if (d != static_cast<double>(static_cast<long long>(d)))
          throw FieldError("expected an integer, got " + j.dump());
      }
      v = static_cast<T>(j.get<long long>());
    } else {
      v = j.get<T>();
    }
  }
};

template <>
struct FieldTraits<bool> {
  static constexpr bool kHasRefs = false;
  static Json ToJson(bool v) { return v; }
  static void FromJson(const Json& j, bool& v, const LoadContext&) {
    if (j.is_boolean())
      v = j.get<bool>();
    else if (j.is_number_integer())
      v = j.get<int>() != 0;
    else
      throw FieldError("expected true or false, got " + j.dump());
  }
};

template <class T>
requires std::is_enum_v<T>
struct FieldTraits<T> {
  static constexpr bool kHasRefs = false;
  static Json ToJson(T v) { return static_cast<int>(v); }
  static void FromJson(const Json& j, T& v, const LoadContext&) {
    if (!j.is_number_integer()) throw FieldError("expected an integer, got " + j.dump());
    v = static_cast<T>(j.get<int>());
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
      throw FieldError("expected a text, got " + j.dump());
  }
};

// Operation arguments only: the view lives as long as the JSON argument of the call.
template <>
struct FieldTraits<std::string_view> {
  static constexpr bool kHasRefs = false;
  static Json ToJson(std::string_view v) { return std::string(v); }
  static void FromJson(const Json& j, std::string_view& v, const LoadContext&) {
    if (!j.is_string()) throw FieldError("expected a text, got " + j.dump());
    v = j.get_ref<const std::string&>();
  }
};

template <>
struct FieldTraits<Json> {
  static constexpr bool kHasRefs = false;
  static Json ToJson(const Json& v) { return v; }
  static void FromJson(const Json& j, Json& v, const LoadContext&) { v = j; }
};

float JsonFloat(const Json& j);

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
    if (!j.is_array()) throw FieldError("expected a list, got " + j.dump());
    std::vector<T> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) Item::FromJson(j[i], out[i], ctx);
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
    if (!j.is_object()) throw FieldError("expected an object, got " + j.dump());
    for (auto it = j.begin(); it != j.end(); ++it) {
      const RecordField<R>* f = nullptr;
      for (const auto& x : Fields())
        if (x.name == it.key()) f = &x;
      if (!f) throw FieldError("unknown field '" + it.key() + "'");
      f->set(r, it.value(), ctx);
    }
  }
  static void Remap(R& r, const RemapContext& ctx) {
    for (const auto& f : Fields())
      if (f.remap) f.remap(r, ctx);
  }
};

}  // namespace pp

#include "platform/core/field_traits_ref.h"
