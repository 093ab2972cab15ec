/*
 * Builds game objects from JSON scenes and templates in two passes. Build, BuildContent and
 * BuildList recurse through the entries, create objects and components, and queue the components'
 * field values; BindAll then sets the fields, once the ids of the scope are known. A template is
 * built once under the world's template root, kept by name and cloned for each entry that uses it.
 * Queued values point into the parsed JSON, so a document must stay in place until its binding
 * ends. A scene's objects are activated only after binding succeeds.
 */
#include "platform/core/scene_loader.h"

#include <algorithm>

#include "platform/core/field_traits.h"
#include "platform/core/json_file.h"
#include "platform/core/world.h"

namespace pp {
namespace {

constexpr int kLayerCount = 32;  // one bit each in a physics collision mask
const std::string kTooDeep =
    "objects nest deeper than " + std::to_string(kMaxSceneDepth) + " levels";

// Rethrows a field error of the member `key` with where it is.
[[noreturn]] void ThrowAt(const std::string& where, const char* key, const std::exception& e) {
  throw FieldError(where + "." + key + ": " + e.what());
}

// `entry` must hold `key`: indexing a const Json with a missing key is undefined, so callers test
// contains first. The LoadContext is left unfilled, so this suits plain values, not references to
// assets or objects.
template <class T>
T Member(const Json& entry, const char* key, const std::string& where) {
  T value{};
  try {
    FieldTraits<T>::FromJson(entry[key], value, LoadContext{});
  } catch (const FieldError& e) {
    ThrowAt(where, key, e);
  }
  return value;
}

std::string TextMember(const Json& entry, const char* key, const std::string& where) {
  const Json& value = entry[key];
  if (!value.is_string())
    throw FieldError(where + "." + key + ": expected a text, got " + ShownJson(value));
  return value.get<std::string>();
}

// A name of a file under the content folder, as content gives it: relative, and never leaving
// the folder.
void CheckContentPath(const std::string& name, const std::string& where) {
  std::filesystem::path path(name);
  // Backslashes separate folders on some systems and are part of a name on others, where the walk
  // below would miss a ".." between them. "a/../b" is refused although it stays inside; "a..b" is
  // one ordinary part and passes.
  bool inside = !name.empty() && path.is_relative() && name.find('\0') == std::string::npos &&
                name.find('\\') == std::string::npos;
  for (const auto& part : path)
    if (part == "..") inside = false;
  if (!inside)
    throw FieldError(where + ": '" + name + "' must name a file inside the content folder");
}

// A single number sets all axes of a scale, x and y of a position, and z of a rotation: 2 gives
// (2, 2, 2), (2, 2, 0) and (0, 0, 2). With two numbers a scale [2, 3] becomes (2, 3, 1), so z is
// not flattened to 0.
Vec3 ReadVec3OrScalar(const Json& j, float fill, bool scalarIsZ) {
  if (j.is_number()) {
    float v = JsonFloat(j);
    return scalarIsZ ? Vec3{0, 0, v} : Vec3{v, v, fill == 1 ? v : fill};
  }
  Vec3 v;
  FieldTraits<Vec3>::FromJson(j, v, LoadContext{});
  if (j.size() == 2) v.z = scalarIsZ ? 0 : fill;
  return v;
}

Vec3 Placement(const Json& entry, const char* key, const std::string& where, float fill,
               bool scalarIsZ) {
  try {
    return ReadVec3OrScalar(entry[key], fill, scalarIsZ);
  } catch (const FieldError& e) {
    ThrowAt(where, key, e);
  }
}

// Applies only the members present, so a clone keeps its template's values for the rest. A key
// read here must also be in IsPlacementKey, or overrides of a template's child refuse it.
void ApplyPlacement(const Json& entry, GameObject& o, const std::string& where) {
  Transform& t = o.transform();
  if (entry.contains("position")) t.localPosition = Placement(entry, "position", where, 0, false);
  if (entry.contains("rotation")) t.localEulerAngles = Placement(entry, "rotation", where, 0, true);
  if (entry.contains("scale")) t.localScale = Placement(entry, "scale", where, 1, false);
  if (entry.contains("name")) o.name = TextMember(entry, "name", where);
  if (entry.contains("tag")) o.tag = TextMember(entry, "tag", where);
  if (entry.contains("layer")) {
    try {
      o.SetLayer(static_cast<int>(JsonIntegerIn(entry["layer"], 0, kLayerCount - 1)));
    } catch (const FieldError& e) {
      ThrowAt(where, "layer", e);
    }
  }
  if (entry.contains("active")) o.SetActive(Member<bool>(entry, "active", where));
}

// How an entry shows in error paths: its name, else its template, else "?".
std::string EntryLabel(const Json& entry) {
  for (const char* key : {"name", "template"})
    if (auto it = entry.find(key); it != entry.end() && it->is_string())
      return it->get<std::string>();
  return "?";
}

// Levels of the tree under `root`, itself included, counted without recursion.
int TreeHeight(const GameObject& root) {
  int height = 0;
  std::vector<std::pair<const Transform*, int>> stack{{&root.transform(), 1}};
  while (!stack.empty()) {
    auto [t, level] = stack.back();
    stack.pop_back();
    height = std::max(height, level);
    for (const Transform* c : t->children()) stack.emplace_back(c, level + 1);
  }
  return height;
}

// The descendant of `top` that `path` ("Child/Grandchild", each the first child of that name)
// leads to; nullptr when one is missing.
GameObject* FollowPath(GameObject& top, std::string_view path) {
  // An empty path leads to `top` itself, which Override uses for components on the template's
  // root.
  GameObject* at = &top;
  while (at && !path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    GameObject* next = nullptr;
    for (Transform* child : at->transform().children())
      if (child->gameObject()->name == name) {
        next = child->gameObject();
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return at;
}

bool IsPlacementKey(const std::string& key) {
  for (const char* k : {"name", "tag", "layer", "active", "position", "rotation", "scale"})
    if (key == k) return true;
  return false;
}

}  // namespace

SceneLoader::SceneLoader(World& world, std::filesystem::path assetsDir, AssetDatabase* assets)
    : world_(world), assetsDir_(std::move(assetsDir)), assets_(assets) {}

LoadContext SceneLoader::ContextFor(Scope& scope) {
  LoadContext ctx;
  ctx.assets = assets_;
  // Holds `scope` by reference, so the context must not outlive it. "#door" looks up an id and
  // gives nullptr when there is none; "$door" loads a template and throws the reason when that
  // fails. Loading can thus happen in the middle of binding, and a template with a field that
  // refers to itself fails as containing itself.
  ctx.resolveObject = [this, &scope](std::string_view ref) -> GameObject* {
    if (ref.starts_with("#")) {
      auto it = scope.ids.find(std::string(ref.substr(1)));
      return it == scope.ids.end() ? nullptr : it->second;
    }
    if (ref.starts_with("$")) {
      std::string err;
      GameObject* t = Template(ref.substr(1), &err);
      if (!t) throw FieldError(err);
      return t;
    }
    return nullptr;
  };
  return ctx;
}

GameObject* SceneLoader::Build(const Json& entry, GameObject* parent, Scope& scope,
                               std::vector<PendingFields>& pending, const std::string& where,
                               int depth) {
  if (!entry.is_object()) throw FieldError(where + ": an object must be a JSON object");
  const std::string here = where + "/" + EntryLabel(entry);
  if (depth > kMaxSceneDepth) throw FieldError(here + ": " + kTooDeep);
  GameObject* o = nullptr;
  if (entry.contains("template")) {
    const std::string name = TextMember(entry, "template", here);
    std::string err;
    GameObject* t = Template(name, &err);
    if (!t) throw FieldError(here + ": " + err);
    // The clone's root is this entry's own level, hence the - 1: at depth 5, a template 3 levels
    // high reaches level 5 - 1 + 3 = 7.
    if (depth - 1 + TreeHeight(*t) > kMaxSceneDepth)
      throw FieldError(here + ": with the template '" + name + "', " + kTooDeep);
    o = world_.CloneDetached(*t, parent);
  } else {
    // A "name" that is not a text is passed over here; ApplyPlacement reports it.
    auto name = entry.find("name");
    bool named = name != entry.end() && name->is_string();
    o = world_.CreateObject(named ? name->get<std::string>() : "GameObject", parent);
  }
  // A failed entry at the top of a file takes its subtree with it; deeper ones go with their
  // top object.
  try {
    BuildContent(entry, *o, scope, pending, here, depth);
  } catch (...) {
    // The caller never receives this object when Build throws, so neither `roots` in LoadSceneJson
    // nor `root` in Template could destroy it.
    if (!parent || parent == world_.templateRoot()) world_.Destroy(o);
    throw;
  }
  return o;
}

void SceneLoader::BuildContent(const Json& entry, GameObject& o, Scope& scope,
                               std::vector<PendingFields>& pending, const std::string& here,
                               int depth) {
  if (entry.contains("template") && entry.contains("override")) {
    const Json& overrides = entry["override"];
    if (!overrides.is_object())
      throw FieldError(here + ".override: expected an object of component types");
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
      Override(it.key(), it.value(), o, pending, here + ".override");
  } else if (!entry.contains("template") && entry.contains("components")) {
    const Json& components = entry["components"];
    if (!components.is_array()) throw FieldError(here + ".components: expected a list");
    for (const Json& cs : components) {
      if (!cs.is_object()) throw FieldError(here + ".components: a component must be an object");
      std::string typeName = cs.contains("type") ? TextMember(cs, "type", here) : "";
      const TypeInfo* type = TypeRegistry::Find(typeName);
      if (!type) throw FieldError(here + ": unknown component type '" + typeName + "'");
      auto comp = type->create();
      if (cs.contains("enabled"))
        comp->SetEnabled(Member<bool>(cs, "enabled", here + "/" + typeName));
      Component* raw = o.AddComponent(std::move(comp));
      // Only pointers are queued: `raw` is needed because `comp` has been moved from, and `cs`
      // must stay where it is until BindAll reads it.
      pending.push_back({raw, &cs, here + "/" + typeName});
    }
  }
  if (entry.contains("id")) {
    std::string id = TextMember(entry, "id", here);
    // Included files share the scope of the file that includes them, so an id must be unique
    // across them all. A template has a scope of its own, and its ids do not clash with the
    // scene's.
    if (scope.ids.count(id)) throw FieldError(here + ": the id '" + id + "' is used twice");
    scope.ids[id] = &o;
    o.sceneId = id;
  }
  ApplyPlacement(entry, o, here);
  if (entry.contains("children"))
    BuildList(entry["children"], &o, scope, pending, here, depth + 1, nullptr);
}

// The last part of the key decides the case: in "Arm/Sprite", a registered type Sprite means that
// component on the child Arm; otherwise the whole key is the path of a child to place. The clone
// already has its template's fields bound, so fields not named here keep those values.
void SceneLoader::Override(const std::string& key, const Json& values, GameObject& top,
                           std::vector<PendingFields>& pending, const std::string& where) {
  const std::string here = where + "." + key;
  if (!values.is_object()) throw FieldError(here + ": expected an object of fields");
  const size_t slash = key.rfind('/');
  const std::string last = slash == std::string::npos ? key : key.substr(slash + 1);
  if (const TypeInfo* type = TypeRegistry::Find(last)) {
    const std::string path = slash == std::string::npos ? "" : key.substr(0, slash);
    GameObject* holder = FollowPath(top, path);
    if (!holder) throw FieldError(here + ": the template has no child '" + path + "'");
    Component* c = holder->GetComponent(*type);
    if (!c) throw FieldError(here + ": no component " + last + " to override");
    pending.push_back({c, &values, here});
    return;
  }
  GameObject* child = FollowPath(top, key);
  if (!child || child == &top)
    throw FieldError(here + ": no component type and no child of the template by that name");
  // All keys are checked before any is applied, since ApplyPlacement passes over keys it does not
  // know and a misspelt one would go unnoticed.
  for (auto it = values.begin(); it != values.end(); ++it)
    if (!IsPlacementKey(it.key()))
      throw FieldError(here + ": '" + it.key() + "' is not a child's placement or \"active\"");
  ApplyPlacement(values, *child, here);
}

// An include is replaced by its file's objects under the same parent and at the same depth, so
// nested includes need a limit of their own. Top objects enter `built` one by one as they are
// finished, so a later failure can still destroy them.
void SceneLoader::BuildList(const Json& list, GameObject* parent, Scope& scope,
                            std::vector<PendingFields>& pending, const std::string& where,
                            int depth, std::vector<GameObject*>* built) {
  if (!list.is_array()) throw FieldError(where + ": a list of objects must be a JSON array");
  for (const Json& entry : list) {
    if (!entry.is_object() || !entry.contains("include")) {
      GameObject* o = Build(entry, parent, scope, pending, where, depth);
      if (built) built->push_back(o);
      continue;
    }
    if (!entry["include"].is_string())
      throw FieldError(where + ": \"include\" must name a file under assets/");
    const std::string file = entry["include"].get<std::string>();
    const std::string here = where + "/include " + file;
    CheckContentPath(file, here);
    // The list holds the files being read now, not all those seen: a file may be included twice
    // side by side, but not from within itself.
    if (std::find(including_.begin(), including_.end(), file) != including_.end())
      throw FieldError(here + ": the file includes itself");
    if (including_.size() >= static_cast<size_t>(kMaxSceneDepth))
      throw FieldError(here + ": includes nest deeper than " + std::to_string(kMaxSceneDepth) +
                       " files");
    documents_.push_back(ReadJsonFile(assetsDir_ / file));
    const Json& part = documents_.back();
    if (!part.is_object() || !part.contains("objects"))
      throw FieldError(here + ": an included file needs an \"objects\" list");
    including_.push_back(file);
    try {
      BuildList(part["objects"], parent, scope, pending, here, depth, built);
    } catch (...) {
      // The loader can be used again after a failed load; a name left behind would make a later
      // include of that file look like a cycle.
      including_.pop_back();
      throw;
    }
    including_.pop_back();
  }
}

// Runs once the objects of the scope exist, so a "#id" can point to an entry further down. A
// template loaded while a field is set binds through its own scope and list, leaving this list
// unchanged.
void SceneLoader::BindAll(Scope& scope, std::vector<PendingFields>& pending) {
  LoadContext ctx = ContextFor(scope);
  for (const PendingFields& p : pending) {
    const TypeInfo& type = p.component->type();
    for (auto it = p.values->begin(); it != p.values->end(); ++it) {
      if (it.key() == "type" || it.key() == "enabled") continue;
      const FieldInfo* f = type.FindField(it.key());
      if (!f) throw FieldError(p.where + ": " + type.name + " has no field '" + it.key() + "'");
      try {
        f->set(*p.component, it.value(), ctx);
      } catch (const std::exception& e) {
        throw FieldError(p.where + "." + it.key() + ": " + e.what());
      }
    }
  }
}

bool SceneLoader::LoadScene(std::string_view file, std::string* error) {
  try {
    documents_.push_back(ReadJsonFile(assetsDir_ / file));
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
  return LoadSceneJson(documents_.back(), file, error);
}

// On failure the finished top objects are destroyed and `settings_` stays as it was, but templates
// loaded on the way remain for later use. `error` may be null.
bool SceneLoader::LoadSceneJson(const Json& scene, std::string_view label, std::string* error) {
  Scope scope{std::string(label), {}};
  std::vector<PendingFields> pending;
  std::vector<GameObject*> roots;
  try {
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
      throw FieldError(std::string(label) + ": a scene needs an \"objects\" list");
    if (scene.contains("settings") && !scene["settings"].is_object())
      throw FieldError(std::string(label) + ".settings: expected an object");
    BuildList(scene["objects"], nullptr, scope, pending, std::string(label), 1, &roots);
    BindAll(scope, pending);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    for (GameObject* r : roots) world_.Destroy(r);
    return false;
  }
  // Merges over the settings already held, where null removes a key: {"a": 1} patched with {"a":
  // null, "b": 2} leaves {"b": 2}. It comes before Activate, so whatever that starts finds the new
  // settings in place.
  if (scene.contains("settings")) settings_.merge_patch(scene["settings"]);
  for (GameObject* r : roots) world_.Activate(r);
  return true;
}

// Gives the one stored object of that name, or nullptr with the reason in `error`. A failure is
// not stored, so the next request tries the file again.
GameObject* SceneLoader::Template(std::string_view name, std::string* error) {
  std::string key(name);
  if (auto it = templates_.find(key); it != templates_.end()) return it->second;
  // A name stays in this list until its fields are bound, so A using B using A stops here instead
  // of recursing without end.
  if (std::find(loadingTemplates_.begin(), loadingTemplates_.end(), key) !=
      loadingTemplates_.end()) {
    if (error) *error = "the template '" + key + "' contains itself";
    return nullptr;
  }
  // Each template of a chain adds a level to the objects built from it.
  if (loadingTemplates_.size() >= static_cast<size_t>(kMaxSceneDepth)) {
    if (error) *error = "templates nest deeper than " + std::to_string(kMaxSceneDepth) + " levels";
    return nullptr;
  }
  loadingTemplates_.push_back(key);
  GameObject* root = nullptr;
  try {
    CheckContentPath("templates/" + key + ".json", "the template '" + key + "'");
    documents_.push_back(ReadJsonFile(assetsDir_ / "templates" / (key + ".json")));
    const Json& entry = documents_.back();
    Scope scope{"templates/" + key, {}};
    std::vector<PendingFields> pending;
    root = Build(entry, world_.templateRoot(), scope, pending, scope.label, 1);
    BindAll(scope, pending);
    // Stored only after binding, so no clone is made from half-set fields.
    templates_[key] = root;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    // `root` is set only if Build returned, so this handles a failed BindAll; Build destroys what
    // it could not finish.
    if (root) world_.Destroy(root);
    root = nullptr;
  }
  loadingTemplates_.pop_back();
  return root;
}

}  // namespace pp
