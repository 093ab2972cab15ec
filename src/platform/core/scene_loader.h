#pragma once
// Builds scenes and templates from content files under assets/.
//
// A file holds {"objects": [OBJECT...], "settings": {...}}; a template file holds one OBJECT.
// OBJECT: {"name", "id", "tag", "layer", "active", "position": [x, y, z], "rotation": z or
// [x, y, z], "scale": s or [x, y, z], "components": [{"type": "Name", "enabled": b, FIELD:
// VALUE...}], "children": [OBJECT...]}, or {"template": "name", ...} to start from a template's
// copy (name, id, placement and "active" may then be given; "override": {"Type": {FIELD:
// VALUE}} changes fields of its top object, "Child/.../Type": {FIELD: VALUE} those of a
// component of the child reached by those names, and "Child/...": {"active": b, "position":
// ...} that child's placement). In field values "#id" names an object of the same
// file and "$name" a template. An entry {"include": "path/under/assets.json"} in any list of
// objects stands for the objects of that file ({"objects": [...]}), built in place with the
// same ids, so a large scene can keep each screen in a file of its own.
//
// Bad content is refused with an error naming the file and the path of the value: a value of
// the wrong kind or out of range, objects nested deeper than kMaxSceneDepth levels (templates
// and includes counted), a file name that leaves the content folder. No object of a refused load
// stays in the scene.
#include <deque>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/type_info.h"

namespace pp {

class World;
class GameObject;
class Component;

inline constexpr int kMaxSceneDepth = 256;

class SceneLoader {
 public:
  SceneLoader(World& world, std::filesystem::path assetsDir, AssetDatabase* assets);

  // Builds every object of the file, binds the field values, then lets the scene run: all its
  // objects are created before any of them starts. False (and `error`) on bad content.
  bool LoadScene(std::string_view file, std::string* error);
  bool LoadSceneJson(const Json& scene, std::string_view label, std::string* error);
  // A template object by name (assets/templates/<name>.json), built once, never running.
  GameObject* Template(std::string_view name, std::string* error);

  const Json& settings() const { return settings_; }

 private:
  struct Scope {
    std::string label;
    std::unordered_map<std::string, GameObject*> ids;
  };
  struct PendingFields {
    Component* component;
    const Json* values;
    std::string where;
  };
  // Builds one entry at `depth` (1 at the top of a file) with its subtree.
  GameObject* Build(const Json& entry, GameObject* parent, Scope& scope,
                    std::vector<PendingFields>& pending, const std::string& where, int depth);
  // One "override" entry of a template copy whose top object is `top`.
  void Override(const std::string& key, const Json& values, GameObject& top,
                std::vector<PendingFields>& pending, const std::string& where);
  void BuildContent(const Json& entry, GameObject& o, Scope& scope,
                    std::vector<PendingFields>& pending, const std::string& here, int depth);
  // Builds every entry of `list` under `parent`, expanding includes; appends them to `built`.
  void BuildList(const Json& list, GameObject* parent, Scope& scope,
                 std::vector<PendingFields>& pending, const std::string& where, int depth,
                 std::vector<GameObject*>* built);
  void BindAll(Scope& scope, std::vector<PendingFields>& pending);
  LoadContext ContextFor(Scope& scope);

  World& world_;
  std::filesystem::path assetsDir_;
  AssetDatabase* assets_;
  std::unordered_map<std::string, GameObject*> templates_;
  std::vector<std::string> loadingTemplates_;
  std::vector<std::string> including_;  // files being included, outermost first
  // Parsed files stay alive, at stable addresses, while their fields are bound (a scene being
  // built loads the templates it names).
  std::deque<Json> documents_;
  Json settings_ = Json::object();
};

}  // namespace pp
