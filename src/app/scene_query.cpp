/*
 * Reads, writes and calls into the running world through dotted paths such as "@Name.Type.field".
 * The entry points split the path; Root picks the starting object from the first part, and Walk
 * follows the rest through children, components and reference fields. Saved keys ("prefs") and
 * static types have no object to start from, so they are handled before Root is reached. An
 * unknown type or field ends in a QueryError, and a FieldError from converting a value is turned
 * into one that names the path or operation.
 */
#include "app/scene_query.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "platform/core/field_traits.h"
#include "platform/core/json_file.h"
#include "platform/core/world.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

namespace pp {
namespace {

// Keeps empty parts: "a..b" gives "a", "" and "b", and an empty text gives one empty part. The
// callers rely on this when they read parts[0] without a test.
std::vector<std::string> SplitDots(const std::string& s) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t dot = s.find('.', start);
    parts.push_back(s.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts;
}

const TypeInfo& TypeNamed(const std::string& name) {
  const TypeInfo* t = TypeRegistry::Find(name);
  if (!t) throw QueryError("unknown type '" + name + "'");
  return *t;
}

Json Vec3Json(Vec3 v) {
  Json j;
  FieldTraits<Vec3>::ToJson(v, j);
  return j;
}

// `found` is needed because the null returned for an unknown name is itself a valid Json value.
// Note that "scale" reads the local scale.
Json ObjectProperty(GameObject& o, const std::string& p, bool* found) {
  *found = true;
  const Transform& t = o.transform();
  if (p == "active") return o.activeInHierarchy();
  if (p == "activeSelf") return o.activeSelf();
  if (p == "name") return o.name;
  if (p == "tag") return o.tag;
  if (p == "layer") return o.layer();
  if (p == "childCount") return t.childCount();
  if (p == "position") return Vec3Json(t.position());
  if (p == "localPosition") return Vec3Json(t.localPosition);
  if (p == "rotation") return Vec3Json(t.eulerAngles());
  if (p == "scale") return Vec3Json(t.localScale);
  *found = false;
  return nullptr;
}

// A field of the component, or of the first component of the object that has one by that name.
std::pair<Component*, const FieldInfo*> FindField(Object* at, const std::string& name) {
  // The component itself is asked first, then the others on its object in their order, so the
  // earliest one wins when several have a field of that name. The component is returned with the
  // field because reading or writing needs the instance.
  if (auto* c = dynamic_cast<Component*>(at))
    if (const FieldInfo* f = c->type().FindField(name)) return {c, f};
  GameObject* o = dynamic_cast<GameObject*>(at);
  if (!o)
    if (auto* c = dynamic_cast<Component*>(at)) o = c->gameObject();
  if (o)
    for (auto& c : o->components())
      if (const FieldInfo* f = c->type().FindField(name)) return {c.get(), f};
  return {nullptr, nullptr};
}

// Child `which` of `o`: by position when it is a number, else the first child of that name.
Transform* ChildNamed(GameObject& o, const std::string& which) {
  // The text counts as a number only if it is used up entirely: "2" is a position, while "2b" is a
  // name. A position out of range, such as "-1", or "7" with three children, gives null and is not
  // tried as a name.
  const Transform& t = o.transform();
  int n = 0;
  auto [end, error] = std::from_chars(which.data(), which.data() + which.size(), n);
  if (error == std::errc() && end == which.data() + which.size())
    return n >= 0 && n < t.childCount() ? t.GetChild(n) : nullptr;
  for (Transform* c : t.children())
    if (c->gameObject()->name == which) return c;
  return nullptr;
}

GameObject* ObjectOf(Object* at) {
  if (auto* o = dynamic_cast<GameObject*>(at)) return o;
  if (auto* c = dynamic_cast<Component*>(at)) return c->gameObject();
  return nullptr;
}

}  // namespace

// Text that is not JSON becomes a string, so a plain word needs no quotes: 5 is a number, true a
// boolean and apple the string "apple". To pass the string "5", the quotes must be part of the
// text.
Json ParseArgument(const std::string& text) {
  if (!Json::accept(text, true)) return Json(text);
  try {
    return ParseJsonText(text, "the argument");
  } catch (const FieldError& e) {
    throw QueryError(e.what());  // nested past the limit
  }
}

// `used` tells the caller how many parts the root took, which is where Walk has to begin. "@Name"
// starts at an object, any other head at the first component of that type.
Object* SceneQuery::Root(const std::vector<std::string>& parts, size_t& used) const {
  used = 1;
  const std::string& head = parts[0];
  if (head.starts_with("@")) {
    GameObject* o = world_.Find(head.substr(1));
    if (!o) throw QueryError("no active object named '" + head.substr(1) + "'");
    return o;
  }
  const TypeInfo& type = TypeNamed(head);
  Component* c = world_.FindFirst(type, true);
  if (!c) throw QueryError("no live component of type '" + head + "'");
  return c;
}

// `at` is the object reached so far. Each part is tried as "child", then as a component type, a
// field and a property, so a field hides a property of the same name. For "@Cart.Wheel.owner.tag",
// Root takes "@Cart", "Wheel" moves to the component, "owner" is followed as a reference and "tag"
// is read from its target. `followLast` decides whether a reference in last place is followed or
// read as a value.
Json SceneQuery::Walk(Object* at, const std::vector<std::string>& parts, size_t i, Object** reached,
                      bool followLast) const {
  Json value;
  for (; i < parts.size(); ++i) {
    const std::string& p = parts[i];
    // An empty reference is an error only when something is to be read from it. In last place with
    // `followLast` it ends the loop, and the caller gets null through `reached`.
    if (!at) throw QueryError("'" + p + "' is read from an empty reference");
    GameObject* o = ObjectOf(at);
    if (p == "child") {
      if (i + 1 >= parts.size()) throw QueryError("child needs an index or a name");
      // "child" uses two parts, so the index moves on here and the loop then steps past the
      // position or name.
      Transform* c = o ? ChildNamed(*o, parts[++i]) : nullptr;
      if (!c) throw QueryError("no child " + parts[i] + " of '" + (o ? o->name : "?") + "'");
      at = c->gameObject();
      value = o->name;
      continue;
    }
    // On an object, a type name reaches its component of that type.
    if (dynamic_cast<GameObject*>(at))
      if (const TypeInfo* type = TypeRegistry::Find(p))
        if (Component* c = o->GetComponent(*type)) {
          at = c;
          continue;
        }
    // A type name whose component the object lacks also arrives here and is tried as a field or
    // property before it is refused.
    auto [comp, field] = FindField(at, p);
    if (field) {
      if (field->target && (i + 1 < parts.size() || followLast)) {
        at = field->target(*comp);
        continue;
      }
      if (i + 1 < parts.size()) throw QueryError("'" + p + "' holds no object to read further");
      field->get(*comp, value);
      // Clearing `at` marks the result as a plain value; otherwise the object reference written
      // after the loop would replace it.
      at = nullptr;
      break;
    }
    bool found = false;
    if (o) value = ObjectProperty(*o, p, &found);
    if (!found) throw QueryError("no field or property '" + p + "'");
    if (i + 1 < parts.size()) throw QueryError("'" + p + "' holds no object to read further");
    at = nullptr;
    break;
  }
  if (reached) *reached = at;
  // Still set when the path ended on an object, in which case the result is a reference to that
  // object.
  if (at) ObjectRefJson(at, value);
  return value;
}

Json SceneQuery::Get(const std::string& expr) const {
  std::vector<std::string> parts = SplitDots(expr);
  if (parts[0] == "prefs") {
    // The key is cut from the whole expression, past the six characters of "prefs.", so it may
    // contain dots: "prefs.level.best" reads the key "level.best".
    std::string key = expr.substr(6);
    switch (PlayerPrefs::KindOf(key)) {
      case PrefKind::Int:
        return PlayerPrefs::GetInt(key, 0);
      case PrefKind::Text:
        return PlayerPrefs::GetString(key, "");
      default:
        return nullptr;
    }
  }
  // Static types are looked up before the world, so their names win over component types of the
  // same name. They have no object to walk through, hence exactly two parts.
  if (const StaticTypeInfo* st = StaticTypeInfo::Find(parts[0])) {
    if (parts.size() != 2) throw QueryError("expected " + parts[0] + ".FIELD");
    const StaticFieldInfo* f = st->FindField(parts[1]);
    if (!f) throw QueryError("unknown field '" + expr + "'");
    return f->get();
  }
  if (parts.size() < 2) throw QueryError("expected TYPE.FIELD, got '" + expr + "'");
  size_t used;
  Object* root = Root(parts, used);
  return Walk(root, parts, used, nullptr);
}

// Unlike Get, this follows a reference in last place, because the object it points to is the
// answer. A path of one part is the root itself and needs no walk.
Object* SceneQuery::Resolve(const std::string& expr) const {
  std::vector<std::string> parts = SplitDots(expr);
  size_t used;
  Object* root = Root(parts, used);
  Object* reached = root;
  if (parts.size() > used) Walk(root, parts, used, &reached, true);
  if (!reached) throw QueryError("'" + expr + "' names no object");
  return reached;
}

void SceneQuery::Set(const std::string& expr, const Json& value) const {
  std::vector<std::string> parts = SplitDots(expr);
  if (parts[0] == "prefs") {
    std::string key = expr.substr(6);
    // Whole numbers are stored as integers and everything else as text: a string as it is, other
    // values in their JSON form, so 1.5 becomes "1.5" and true becomes "true".
    if (value.is_number_integer())
      PlayerPrefs::SetInt(key, value.get<int>());
    else
      PlayerPrefs::SetString(key, value.is_string() ? value.get<std::string>() : value.dump());
    return;
  }
  LoadContext ctx;
  // A value can refer to an object as "#" and its scene id; any other text resolves to null.
  ctx.resolveObject = [this](std::string_view ref) -> GameObject* {
    return ref.starts_with("#") ? world_.FindBySceneId(ref.substr(1)) : nullptr;
  };
  try {
    if (const StaticTypeInfo* st = StaticTypeInfo::Find(parts[0])) {
      const StaticFieldInfo* f = parts.size() == 2 ? st->FindField(parts[1]) : nullptr;
      if (!f) throw QueryError("unknown field '" + expr + "'");
      f->set(value, ctx);
      return;
    }
    if (parts.size() < 2) throw QueryError("expected TYPE.FIELD, got '" + expr + "'");
    size_t used;
    Object* at = Root(parts, used);
    // Walks to the holder of the last part. "A.b" has nothing in between, so the root is the
    // holder; for "A.b.c" the walk covers "A.b" and follows `b`, which is last in the shortened
    // path, to its target. An empty reference there finds no field and ends in an error below.
    if (parts.size() > used + 1) {
      std::vector<std::string> head(parts.begin(), parts.end() - 1);
      Walk(at, head, used, &at, true);
    }
    auto [comp, field] = FindField(at, parts.back());
    // "active" is the one property that can be written, and a field of that name takes precedence.
    // It needs the object itself, so a path ending on a component is refused.
    if (!field && parts.back() == "active") {
      GameObject* o = dynamic_cast<GameObject*>(at);
      if (!o || !value.is_boolean()) throw QueryError("active takes true or false on an object");
      o->SetActive(value.get<bool>());
      return;
    }
    if (!field) throw QueryError("unknown field '" + expr + "'");
    field->set(*comp, value, ctx);
  } catch (const FieldError& e) {
    throw QueryError("cannot set " + expr + ": " + e.what());
  }
}

Json SceneQuery::Call(const std::string& target, const std::vector<Json>& args) const {
  std::vector<std::string> parts = SplitDots(target);
  Component* on = nullptr;
  if (parts.size() == 3 && parts[0].starts_with("@")) {
    GameObject* o = world_.Find(parts[0].substr(1));
    if (!o) throw QueryError("no active object named '" + parts[0].substr(1) + "'");
    on = o->GetComponent(TypeNamed(parts[1]));
    if (!on) throw QueryError("'" + o->name + "' has no " + parts[1]);
    // With the object's name dropped, both forms continue as TYPE.OPERATION, and `on` remembers
    // which component was meant.
    parts.erase(parts.begin());
  }
  if (parts.size() != 2)
    throw QueryError("expected TYPE.OPERATION or @NAME.TYPE.OPERATION, got '" + target + "'");
  Json a = Json::array();
  for (const Json& j : args) a.push_back(j);
  LoadContext ctx;
  // Arguments can name objects in two ways: "#" goes by scene id, and other references by name
  // after their first character, as in "@Cart".
  ctx.resolveObject = [this](std::string_view ref) -> GameObject* {
    return ref.starts_with("#") ? world_.FindBySceneId(ref.substr(1)) : world_.Find(ref.substr(1));
  };
  // Stays null when the operation writes no result.
  Json result;
  try {
    if (const StaticTypeInfo* st = StaticTypeInfo::Find(parts[0])) {
      const StaticOpInfo* op = st->FindOp(parts[1]);
      if (!op) throw QueryError("unknown operation '" + target + "'");
      return op->call(a, ctx);
    }
    const TypeInfo& type = TypeNamed(parts[0]);
    const OpInfo* op = type.FindOp(parts[1]);
    if (!op) throw QueryError("unknown operation '" + target + "'");
    // Without "@NAME" the operation runs on the first component of the type that the world finds.
    Component* c = on ? on : world_.FindFirst(type, true);
    if (!c) throw QueryError("no live component of type '" + parts[0] + "'");
    op->call(*c, a, ctx, result);
    return result;
  } catch (const FieldError& e) {
    throw QueryError("bad arguments for " + target + ": " + e.what());
  }
}

// Insists on exactly one match, so a caller never gets an arbitrary button. With several, the
// message lists their objects, as in 'Play', 'Retry', to show what has to be told apart.
Button* SceneQuery::BoundButton(const std::string& typeName, const std::string& op) const {
  std::vector<Button*> found = ButtonsRunning(world_, typeName, op);
  if (found.empty())
    throw QueryError("no active, interactable button is bound to " + typeName + "." + op);
  if (found.size() > 1) {
    std::string names;
    for (Button* b : found) names += (names.empty() ? "'" : ", '") + b->gameObject()->name + "'";
    throw QueryError("several buttons are bound to " + typeName + "." + op + ": " + names);
  }
  return found.front();
}

// An unknown type name throws, so a misspelt one is not mistaken for a count of 0.
int SceneQuery::Count(const std::string& type) const {
  return static_cast<int>(world_.FindAll(TypeNamed(type), true).size());
}

}  // namespace pp
