#include "platform/core/field_traits.h"

#include <cstdio>

namespace pp {

float JsonFloat(const Json& j) {
  if (!j.is_number()) throw FieldError("expected a number, got " + j.dump());
  return j.get<float>();
}

void FieldTraits<Vec2>::FromJson(const Json& j, Vec2& v, const LoadContext&) {
  if (!j.is_array() || j.size() < 2) throw FieldError("expected [x, y], got " + j.dump());
  v = {JsonFloat(j[0]), JsonFloat(j[1])};
}

void FieldTraits<Vec3>::FromJson(const Json& j, Vec3& v, const LoadContext&) {
  if (!j.is_array() || j.size() < 2 || j.size() > 3)
    throw FieldError("expected [x, y, z], got " + j.dump());
  v = {JsonFloat(j[0]), JsonFloat(j[1]), j.size() > 2 ? JsonFloat(j[2]) : 0.0f};
}

void FieldTraits<Color>::FromJson(const Json& j, Color& c, const LoadContext&) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    int n = 0;
    if (s.size() == 7 || s.size() == 9)
      n = std::sscanf(s.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a);
    if (n < 3) throw FieldError("expected a colour like \"#ff8800\", got " + j.dump());
    c = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return;
  }
  if (!j.is_array() || j.size() < 3 || j.size() > 4)
    throw FieldError("expected [r, g, b, a], got " + j.dump());
  c = {JsonFloat(j[0]), JsonFloat(j[1]), JsonFloat(j[2]), j.size() > 3 ? JsonFloat(j[3]) : 1.0f};
}

Object* ResolveObjectJson(const Json& j, const LoadContext& ctx) {
  if (j.is_null()) return nullptr;
  if (j.is_object() && j.contains("$slot")) {
    const Json& s = j["$slot"];
    if (!s.is_array() || s.size() != 2) throw FieldError("bad handle " + j.dump());
    return Object::Resolve({s[0].get<uint32_t>(), s[1].get<uint32_t>()});
  }
  if (!j.is_string()) throw FieldError("expected a reference like \"#id\", got " + j.dump());
  std::string s = j.get<std::string>();
  if (s.empty() || (s[0] != '#' && s[0] != '$'))
    throw FieldError("expected a reference like \"#id\", got " + j.dump());
  GameObject* o = ctx.resolveObject ? ctx.resolveObject(s) : nullptr;
  if (!o) throw FieldError("nothing is named " + j.dump());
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
