#include "platform/core/scene_loader.h"

#include <algorithm>
#include <fstream>

#include "platform/core/field_traits.h"
#include "platform/core/world.h"

namespace pp {
namespace {

Json ReadJsonFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw FieldError("cannot read " + path.string());
  try {
    return Json::parse(in, nullptr, true, true);
  } catch (const Json::parse_error& e) {
    throw FieldError(path.string() + " is not valid JSON: " + e.what());
  }
}

Vec3 ReadVec3OrScalar(const Json& j, float fill, bool scalarIsZ) {
  if (j.is_number()) {
    float v = j.get<float>();
    return scalarIsZ ? Vec3{0, 0, v} : Vec3{v, v, fill == 1 ? v : fill};
  }
  Vec3 v;
  FieldTraits<Vec3>::FromJson(j, v, LoadContext{});
  if (j.size() == 2) v.z = scalarIsZ ? 0 : fill;
  return v;
}

void ApplyPlacement(const Json& entry, GameObject& o) {
  Transform& t = o.transform();
  if (entry.contains("position")) t.localPosition = ReadVec3OrScalar(entry["position"], 0, false);
  if (entry.contains("rotation")) t.localEulerAngles = ReadVec3OrScalar(entry["rotation"], 0, true);
  if (entry.contains("scale")) t.localScale = ReadVec3OrScalar(entry["scale"], 1, false);
  if (entry.contains("name")) o.name = entry["name"].get<std::string>();
  if (entry.contains("tag")) o.tag = entry["tag"].get<std::string>();
  if (entry.contains("layer")) o.SetLayer(entry["layer"].get<int>());
  if (entry.contains("active")) o.SetActive(entry["active"].get<bool>());
}

}  // namespace

SceneLoader::SceneLoader(World& world, std::filesystem::path assetsDir, AssetDatabase* assets)
    : world_(world), assetsDir_(std::move(assetsDir)), assets_(assets) {}

LoadContext SceneLoader::ContextFor(Scope& scope) {
  LoadContext ctx;
  ctx.assets = assets_;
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
                               std::vector<PendingFields>& pending, const std::string& where) {
  if (!entry.is_object()) throw FieldError(where + ": an object must be a JSON object");
  GameObject* o = nullptr;
  std::string here = where + "/" + entry.value("name", entry.value("template", std::string("?")));
  if (entry.contains("template")) {
    std::string err;
    GameObject* t = Template(entry["template"].get<std::string>(), &err);
    if (!t) throw FieldError(here + ": " + err);
    o = world_.CloneDetached(*t, parent);
    if (entry.contains("override"))
      for (auto it = entry["override"].begin(); it != entry["override"].end(); ++it) {
        const TypeInfo* type = TypeRegistry::Find(it.key());
        Component* c = type ? o->GetComponent(*type) : nullptr;
        if (!c) throw FieldError(here + ": no component " + it.key() + " to override");
        pending.push_back({c, &it.value(), here + "/" + it.key()});
      }
  } else {
    o = world_.CreateObject(entry.value("name", std::string("GameObject")), parent);
    if (entry.contains("components")) {
      for (const Json& cs : entry["components"]) {
        std::string typeName = cs.value("type", std::string());
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type) throw FieldError(here + ": unknown component type '" + typeName + "'");
        auto comp = type->create();
        if (cs.contains("enabled")) comp->SetEnabled(cs["enabled"].get<bool>());
        Component* raw = o->AddComponent(std::move(comp));
        pending.push_back({raw, &cs, here + "/" + typeName});
      }
    }
  }
  if (entry.contains("id")) {
    std::string id = entry["id"].get<std::string>();
    if (scope.ids.count(id)) throw FieldError(here + ": the id '" + id + "' is used twice");
    scope.ids[id] = o;
    o->sceneId = id;
  }
  ApplyPlacement(entry, *o);
  if (entry.contains("children")) BuildList(entry["children"], o, scope, pending, here, nullptr);
  return o;
}

void SceneLoader::BuildList(const Json& list, GameObject* parent, Scope& scope,
                            std::vector<PendingFields>& pending, const std::string& where,
                            std::vector<GameObject*>* built) {
  if (!list.is_array()) throw FieldError(where + ": a list of objects must be a JSON array");
  for (const Json& entry : list) {
    if (!entry.is_object() || !entry.contains("include")) {
      GameObject* o = Build(entry, parent, scope, pending, where);
      if (built) built->push_back(o);
      continue;
    }
    if (!entry["include"].is_string())
      throw FieldError(where + ": \"include\" must name a file under assets/");
    const std::string file = entry["include"].get<std::string>();
    const std::string here = where + "/include " + file;
    if (std::find(including_.begin(), including_.end(), file) != including_.end())
      throw FieldError(here + ": the file includes itself");
    documents_.push_back(ReadJsonFile(assetsDir_ / file));
    const Json& part = documents_.back();
    if (!part.is_object() || !part.contains("objects"))
      throw FieldError(here + ": an included file needs an \"objects\" list");
    including_.push_back(file);
    try {
      BuildList(part["objects"], parent, scope, pending, here, built);
    } catch (...) {
      including_.pop_back();
      throw;
    }
    including_.pop_back();
  }
}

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

bool SceneLoader::LoadSceneJson(const Json& scene, std::string_view label, std::string* error) {
  Scope scope{std::string(label), {}};
  std::vector<PendingFields> pending;
  std::vector<GameObject*> roots;
  try {
    if (scene.contains("settings")) settings_.merge_patch(scene["settings"]);
    if (!scene.contains("objects") || !scene["objects"].is_array())
      throw FieldError(std::string(label) + ": a scene needs an \"objects\" list");
    BuildList(scene["objects"], nullptr, scope, pending, std::string(label), &roots);
    BindAll(scope, pending);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    for (GameObject* r : roots) world_.Destroy(r);
    return false;
  }
  for (GameObject* r : roots) world_.Activate(r);
  return true;
}

GameObject* SceneLoader::Template(std::string_view name, std::string* error) {
  std::string key(name);
  if (auto it = templates_.find(key); it != templates_.end()) return it->second;
  if (std::find(loadingTemplates_.begin(), loadingTemplates_.end(), key) !=
      loadingTemplates_.end()) {
    if (error) *error = "the template '" + key + "' contains itself";
    return nullptr;
  }
  loadingTemplates_.push_back(key);
  GameObject* root = nullptr;
  try {
    documents_.push_back(ReadJsonFile(assetsDir_ / "templates" / (key + ".json")));
    const Json& entry = documents_.back();
    Scope scope{"templates/" + key, {}};
    std::vector<PendingFields> pending;
    root = Build(entry, world_.templateRoot(), scope, pending, scope.label);
    BindAll(scope, pending);
    templates_[key] = root;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    if (root) world_.Destroy(root);
    root = nullptr;
  }
  loadingTemplates_.pop_back();
  return root;
}

}  // namespace pp
