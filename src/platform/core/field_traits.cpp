#include "platform/core/field_traits.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace pp {
namespace {

constexpr size_t kShownLength = 60;

std::string Range(long double min, long double max) {
  char text[96];
  std::snprintf(text, sizeof text, "from %.0Lf to %.0Lf", min, max);
  return text;
}

// A float number of `j` that is whole and within [min, max]; 2^digits bounds it exactly above.
long double WholeFloat(const Json& j, long double min, long double max) {
  double d = j.get<double>();
  if (d != std::trunc(d)) throw FieldError("expected an integer, got " + ShownJson(j));
  if (!(d >= min && d <= max))
    throw FieldError(ShownJson(j) + " is out of range (" + Range(min, max) + ")");
  return d;
}

}  // namespace

std::string ShownJson(const Json& j) {
  std::string text = j.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (text.size() > kShownLength) text = text.substr(0, kShownLength) + "...";
  return text;
}

long long JsonIntegerIn(const Json& j, long long min, long long max) {
  if (!j.is_number()) throw FieldError("expected a number, got " + ShownJson(j));
  auto outOfRange = [&] {
    return FieldError(ShownJson(j) + " is out of range (" + Range(min, max) + ")");
  };
  if (j.is_number_unsigned()) {
    unsigned long long u = j.get<unsigned long long>();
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
  if (j.is_number_integer()) throw outOfRange();  // negative
  return static_cast<unsigned long long>(WholeFloat(j, 0, max));
}

float JsonFloat(const Json& j) {
  if (!j.is_number()) throw FieldError("expected a number, got " + ShownJson(j));
  double d = j.get<double>();
  if (std::abs(d) > std::numeric_limits<float>::max())
    throw FieldError(ShownJson(j) + " is out of the range of a float");
  return static_cast<float>(d);
}

void FieldTraits<Vec2>::FromJson(const Json& j, Vec2& v, const LoadContext&) {
  if (!j.is_array() || j.size() < 2) throw FieldError("expected [x, y], got " + ShownJson(j));
  v = {JsonFloat(j[0]), JsonFloat(j[1])};
}

void FieldTraits<Vec3>::FromJson(const Json& j, Vec3& v, const LoadContext&) {
  if (!j.is_array() || j.size() < 2 || j.size() > 3)
    throw FieldError("expected [x, y, z], got " + ShownJson(j));
  v = {JsonFloat(j[0]), JsonFloat(j[1]), j.size() > 2 ? JsonFloat(j[2]) : 0.0f};
}

void FieldTraits<Color>::FromJson(const Json& j, Color& c, const LoadContext&) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
               s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!hex) throw FieldError("expected a colour like \"#ff8800\", got " + ShownJson(j));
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
  GameObject* o = ctx.resolveObject ? ctx.resolveObject(s) : nullptr;
  if (!o) throw FieldError("nothing is named " + ShownJson(j));
  return o;
}

Json ObjectRefJson(const Object* o) {
  if (!o) return nullptr;
  if (auto* go = dynamic_cast<const GameObject*>(o)) return go->name;
  if (auto* c = dynamic_cast<const Component*>(o))
    return c->gameObject() ? Json(c->gameObject()->name) : Json();
  return nullptr;
}

Json SlotJson(const Object* o) {
  if (!o) return nullptr;
  return Json{{"$slot", {o->slot().index, o->slot().generation}}};
}

}  // namespace pp
