/*
 * Converts single field values to and from JSON, and wraps the Json operations that the header's
 * templates call without seeing the complete type. Each FromJson checks the kind and range of its
 * input and throws FieldError with the offending value cut short by ShownJson. The integer types,
 * bool and enums share JsonIntegerIn and JsonUnsignedIn, which check the range before any
 * narrowing cast. Object references are read by ResolveObjectJson, while ObjectRefJson and
 * SlotJson write them in two different forms.
 */
#include "platform/core/field_traits.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

namespace pp {
namespace {

constexpr size_t kShownLength = 60;

std::string Range(long double min, long double max) {
  // The longest 64-bit bounds take 20 characters each, so with the words around them the text
  // needs about 50 of the 96.
  char text[96];
  std::snprintf(text, sizeof text, "from %.0Lf to %.0Lf", min, max);
  return text;
}

// A float number of `j` that is whole and within [min, max]; 2^digits bounds it exactly above.
long double WholeFloat(const Json& j, long double min, long double max) {
  double d = j.get<double>();
  // NaN differs from itself and is refused here; an infinity equals its own truncation and is left
  // to the range check.
  if (d != std::trunc(d)) throw FieldError("expected an integer, got " + ShownJson(j));
  if (!(d >= min && d <= max))
    throw FieldError(ShownJson(j) + " is out of range (" + Range(min, max) + ")");
  return d;
}

}  // namespace

std::string ShownJson(const Json& j) {
  // The replace handler substitutes invalid UTF-8, where plain dump() would throw its own
  // exception while an error message is being built.
  std::string text = j.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (text.size() > kShownLength) text = text.substr(0, kShownLength) + "...";
  return text;
}

std::string DumpedJson(const Json& j) {
  return j.dump();
}

long long JsonIntegerIn(const Json& j, long long min, long long max) {
  if (!j.is_number()) throw FieldError("expected a number, got " + ShownJson(j));
  auto outOfRange = [&] {
    return FieldError(ShownJson(j) + " is out of range (" + Range(min, max) + ")");
  };
  // The library's is_number_integer() also holds for unsigned values, so this test has to come
  // first. Otherwise a value above the signed maximum would be read as a long long and wrap.
  if (j.is_number_unsigned()) {
    unsigned long long u = j.get<unsigned long long>();
    // The test for a negative max protects the cast: -1 would turn into the largest unsigned value
    // and let everything through.
    if (max < 0 || u > static_cast<unsigned long long>(max)) throw outOfRange();
    return static_cast<long long>(u);
  }
  if (j.is_number_integer()) {
    long long v = j.get<long long>();
    if (v < min || v > max) throw outOfRange();
    return v;
  }
  return static_cast<long long>(WholeFloat(j, min, max));
}

unsigned long long JsonUnsignedIn(const Json& j, unsigned long long max) {
  if (!j.is_number()) throw FieldError("expected a number, got " + ShownJson(j));
  auto outOfRange = [&] {
    return FieldError(ShownJson(j) + " is out of range (" + Range(0, max) + ")");
  };
  if (j.is_number_unsigned()) {
    unsigned long long u = j.get<unsigned long long>();
    if (u > max) throw outOfRange();
    return u;
  }
  // Unsigned values have returned by now, so what is left here is stored as signed.
  if (j.is_number_integer()) throw outOfRange();  // negative
  return static_cast<unsigned long long>(WholeFloat(j, 0, max));
}

float JsonFloat(const Json& j) {
  if (!j.is_number()) throw FieldError("expected a number, got " + ShownJson(j));
  double d = j.get<double>();
  // Checked while still a double, because converting a value beyond the float range is undefined:
  // 1e39 throws, as the limit is about 3.4e38.
  if (std::abs(d) > std::numeric_limits<float>::max())
    throw FieldError(ShownJson(j) + " is out of the range of a float");
  return static_cast<float>(d);
}

void SetJsonNull(Json& out) {
  out = nullptr;
}

void SetJsonList(Json& out, size_t n) {
  out = Json::array();
  // New array elements are default-constructed Json values, which are null.
  out.get_ref<Json::array_t&>().resize(n);
}

Json& JsonListItem(Json& list, size_t i) {
  return list[i];
}

size_t JsonListSize(const Json& list) {
  if (!list.is_array()) throw FieldError("expected a list, got " + ShownJson(list));
  return list.size();
}

// Indexing a const list does no bounds check, so `i` must be below what JsonListSize returned.
const Json& JsonListItem(const Json& list, size_t i) {
  return list[i];
}

void SetJsonObject(Json& out) {
  out = Json::object();
}

Json& JsonMember(Json& object, const std::string& key) {
  return object[key];
}

// A plain function pointer with a context pointer lets templates pass their state through without
// the header needing Json's iterators.
void ForEachJsonMember(const Json& object,
                       void (*visit)(void* context, const std::string& key, const Json& value),
                       void* context) {
  if (!object.is_object()) throw FieldError("expected an object, got " + ShownJson(object));
  for (auto it = object.begin(); it != object.end(); ++it) visit(context, it.key(), it.value());
}

const Json& ArgumentJson(const Json& args, size_t i) {
  if (!args.is_array() || i >= args.size())
    throw FieldError("missing argument " + std::to_string(i + 1));
  // Messages count arguments from 1: a missing args[0] is reported as argument 1.
  return args[i];
}

int JsonEnumIn(const Json& j, int max, bool (*named)(int)) {
  // The range check comes first, so `named` is asked only about 0 to max. For an enum naming just
  // 0 and 2, a 1 passes the range and is then refused by `named`.
  int value = static_cast<int>(JsonIntegerIn(j, 0, max));
  if (!named(value))
    throw FieldError(std::to_string(value) + " is not one of the values this field takes");
  return value;
}

template <Arithmetic T>
void FieldTraits<T>::ToJson(const T& v, Json& out) {
  out = v;
}

template <Arithmetic T>
void FieldTraits<T>::FromJson(const Json& j, T& v, const LoadContext&) {
  using Limits = std::numeric_limits<T>;
  // The branch is chosen at compile time from the type's own limits. A signed char takes -128 to
  // 127, so 200 throws instead of wrapping; double and long double need only be numbers.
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

// The member definitions above are visible only in this source, so other sources link only against
// the types instantiated here. A newly used arithmetic type needs its own line.
template struct FieldTraits<char>;
template struct FieldTraits<signed char>;
template struct FieldTraits<unsigned char>;
template struct FieldTraits<short>;
template struct FieldTraits<unsigned short>;
template struct FieldTraits<int>;
template struct FieldTraits<unsigned>;
template struct FieldTraits<long>;
template struct FieldTraits<unsigned long>;
template struct FieldTraits<long long>;
template struct FieldTraits<unsigned long long>;
template struct FieldTraits<float>;
template struct FieldTraits<double>;
template struct FieldTraits<long double>;

void FieldTraits<bool>::ToJson(bool v, Json& out) {
  out = v;
}

void FieldTraits<bool>::FromJson(const Json& j, bool& v, const LoadContext&) {
  if (j.is_boolean())
    v = j.get<bool>();
  else if (j.is_number())
    v = JsonIntegerIn(j, 0, 1) != 0;
  else
    throw FieldError("expected true or false, got " + ShownJson(j));
}

void FieldTraits<std::string>::ToJson(const std::string& v, Json& out) {
  out = v;
}

void FieldTraits<std::string>::FromJson(const Json& j, std::string& v, const LoadContext&) {
  if (j.is_string())
    v = j.get<std::string>();
  else if (j.is_number())
    v = j.dump();
  else
    throw FieldError("expected a text, got " + ShownJson(j));
}

void FieldTraits<std::string_view>::ToJson(std::string_view v, Json& out) {
  out = std::string(v);
}

void FieldTraits<std::string_view>::FromJson(const Json& j, std::string_view& v,
                                             const LoadContext&) {
  if (!j.is_string()) throw FieldError("expected a text, got " + ShownJson(j));
  // The reference is to the string stored inside `j`; a get<std::string>() here would leave the
  // view on a destroyed temporary.
  v = j.get_ref<const std::string&>();
}

void FieldTraits<Json>::ToJson(const Json& v, Json& out) {
  out = v;
}

void FieldTraits<Json>::FromJson(const Json& j, Json& v, const LoadContext&) {
  v = j;
}

void FieldTraits<Vec2>::ToJson(Vec2 v, Json& out) {
  out = Json::array({v.x, v.y});
}

void FieldTraits<Vec3>::ToJson(Vec3 v, Json& out) {
  out = Json::array({v.x, v.y, v.z});
}

void FieldTraits<Color>::ToJson(Color c, Json& out) {
  out = Json::array({c.r, c.g, c.b, c.a});
}

void FieldTraits<Vec2>::FromJson(const Json& j, Vec2& v, const LoadContext&) {
  // Items after the second are ignored, so [1, 2, 3] reads as (1, 2).
  if (!j.is_array() || j.size() < 2) throw FieldError("expected [x, y], got " + ShownJson(j));
  v = {JsonFloat(j[0]), JsonFloat(j[1])};
}

void FieldTraits<Vec3>::FromJson(const Json& j, Vec3& v, const LoadContext&) {
  if (!j.is_array() || j.size() < 2 || j.size() > 3)
    throw FieldError("expected [x, y, z], got " + ShownJson(j));
  // A list of two is accepted too, with z set to 0.
  v = {JsonFloat(j[0]), JsonFloat(j[1]), j.size() > 2 ? JsonFloat(j[2]) : 0.0f};
}

void FieldTraits<Color>::FromJson(const Json& j, Color& c, const LoadContext&) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    // Only '#' followed by six or eight hex digits passes, so std::stoi below cannot meet a
    // character it fails on.
    bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
               s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!hex) throw FieldError("expected a colour like \"#ff8800\", got " + ShownJson(j));
    // Reads two hex digits at `i`, or gives 1 when the text ends before them. For "#ff8800" the
    // channels are 255/255 = 1, 136/255 = 0.533 and 0; alpha would start at 7, past the end, so
    // the colour is opaque.
    auto channel = [&s](size_t i) {
      return i + 2 <= s.size() ? std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f : 1.0f;
    };
    c = {channel(1), channel(3), channel(5), channel(7)};
    return;
  }
  if (!j.is_array() || j.size() < 3 || j.size() > 4)
    throw FieldError("expected [r, g, b, a], got " + ShownJson(j));
  c = {JsonFloat(j[0]), JsonFloat(j[1]), JsonFloat(j[2]), j.size() > 3 ? JsonFloat(j[3]) : 1.0f};
}

// Null gives no object, a $slot handle is resolved directly, and a text goes through the context's
// resolver. A name that finds nothing throws, whereas the result of Object::Resolve is returned as
// it is.
Object* ResolveObjectJson(const Json& j, const LoadContext& ctx) {
  if (j.is_null()) return nullptr;
  if (j.is_object() && j.contains("$slot")) {
    const Json& s = j["$slot"];
    if (!s.is_array() || s.size() != 2) throw FieldError("bad handle " + ShownJson(j));
    constexpr unsigned long long kMax = std::numeric_limits<uint32_t>::max();
    return Object::Resolve({static_cast<uint32_t>(JsonUnsignedIn(s[0], kMax)),
                            static_cast<uint32_t>(JsonUnsignedIn(s[1], kMax))});
  }
  if (!j.is_string()) throw FieldError("expected a reference like \"#id\", got " + ShownJson(j));
  std::string s = j.get<std::string>();
  if (s.empty() || (s[0] != '#' && s[0] != '$'))
    throw FieldError("expected a reference like \"#id\", got " + ShownJson(j));
  // With no resolver in the context, every named reference ends in the error below.
  GameObject* o = ctx.resolveObject ? ctx.resolveObject(s) : nullptr;
  if (!o) throw FieldError("nothing is named " + ShownJson(j));
  return o;
}

void ObjectRefJson(const Object* o, Json& out) {
  // Null stays the answer for no object and for a component without an owner. Otherwise the bare
  // name is written, with no '#' or '$' added, so this is not the form ResolveObjectJson reads.
  out = nullptr;
  if (auto* go = dynamic_cast<const GameObject*>(o))
    out = go->name;
  else if (auto* c = dynamic_cast<const Component*>(o); c && c->gameObject())
    out = c->gameObject()->name;
}

void SlotJson(const Object* o, Json& out) {
  if (!o)
    out = nullptr;
  else
    out = Json{{"$slot", {o->slot().index, o->slot().generation}}};
}

}  // namespace pp
