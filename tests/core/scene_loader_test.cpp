/*
 * Writes small JSON scenes and templates into a temporary content folder, loads them into a real
 * World and checks either the objects that result or the text of the error. A test writes its
 * files first, then builds a SceneLoader over that folder and the fixture's world. LoadScene reads
 * a file by its path under the folder, while LoadSceneJson takes an already parsed value and a
 * name that only heads the error messages. Tests that expect refusals reuse one world across their
 * cases, so whatever a failed load left behind would still be there for the count at the end.
 */
#include "platform/core/scene_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/core/world.h"
#include "platform/time/time.h"
#include "probe_component.h"

namespace pp::test {
namespace {

// The journal is shared by the whole process, so it is emptied before each test; otherwise the
// exact comparison of life-cycle calls would see entries of an earlier test.
class SceneLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    Time::Reset();
    // Touches the type before a scene names it by the text "Probe"; the returned description is
    // not needed here.
    Probe::StaticType();
    // The process id keeps test programs running at the same time out of each other's files. Tests
    // within one process get the same path, which is why TearDown removes the folder.
    dir = std::filesystem::temp_directory_path() / ("pp-loader-" + std::to_string(::getpid()));
    // Also creates `dir` itself, the parent of the templates folder.
    std::filesystem::create_directories(dir / "templates");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Creates no folders, and a stream that cannot open its file stays silent, so the folder in
  // `rel` must exist beforehand. The temporary stream closes at the end of the statement, so the
  // text is on disk before a loader reads it.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
  std::filesystem::path dir;
  World world;
};

// "#b" names an object by its id and "$fruit" a template by its file name. A refers to B before B
// appears in the list, so references can only be bound once the later objects are known.
TEST_F(SceneLoaderTest, BindsFieldsReferencesAndTemplatesThenActivates) {
  Write("templates/fruit.json", R"({"name": "Fruit", "tag": "Fruits", "id": "f",
      "components": [{"type": "Probe", "label": "fruit", "target": "#f"}]})");
  Write("scene.json", R"({"objects": [
      {"name": "A", "id": "a", "position": [1, 2],
       "components": [{"type": "Probe", "label": "a", "count": 3, "target": "#b", "buddy": "#b",
                       "targets": ["#b", "$fruit"]}]},
      {"name": "B", "id": "b", "active": false, "components": [{"type": "Probe", "label": "b"}]}]})");
  SceneLoader loader(world, dir, nullptr);
  std::string error;
  ASSERT_TRUE(loader.LoadScene("scene.json", &error)) << error;
  GameObject* a = world.Find("A");
  ASSERT_NE(a, nullptr);
  auto* p = a->GetComponent<Probe>();
  EXPECT_EQ(p->count, 3);
  EXPECT_EQ(p->target->name, "B");
  EXPECT_EQ(p->buddy->label, "b");
  // Item 1 is "$fruit": the reference leads to the template itself, not to a copy placed in the
  // scene.
  GameObject* fruit = p->targets[1].get();
  ASSERT_NE(fruit, nullptr);
  EXPECT_TRUE(world.IsTemplate(*fruit));
  // The template's "#f" is resolved among its own ids, so it points back at the template.
  EXPECT_EQ(fruit->GetComponent<Probe>()->target.get(), fruit);
  EXPECT_FLOAT_EQ(a->transform().position().y, 2);
  EXPECT_EQ(world.Find("B"), nullptr);                                        // inactive
  // The load itself wakes and enables A, but Start waits, as no step has run. B is inactive and
  // therefore adds nothing, though A's references still reach it.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));  // templates never run
}

TEST_F(SceneLoaderTest, IncludedFilesBuildInPlaceAndShareIds) {
  std::filesystem::create_directories(dir / "parts");
  Write("parts/shop.json", R"({"objects": [
      {"name": "Shop", "id": "shop", "components": [{"type": "Probe", "label": "shop",
                                                   "target": "#root"}]},
      {"include": "parts/inner.json"}]})");
  Write("parts/inner.json", R"({"objects": [{"name": "Inner", "id": "inner"}]})");
  Write("scene.json", R"({"objects": [
      {"name": "Root", "id": "root", "components": [{"type": "Probe", "label": "root",
                                                   "target": "#inner"}],
       "children": [{"name": "First"}, {"include": "parts/shop.json"}, {"name": "Last"}]}]})");
  SceneLoader loader(world, dir, nullptr);
  std::string error;
  ASSERT_TRUE(loader.LoadScene("scene.json", &error)) << error;
  GameObject* root = world.Find("Root");
  ASSERT_NE(root, nullptr);
  std::vector<std::string> names;
  for (Transform* c : root->transform().children()) names.push_back(c->gameObject()->name);
  EXPECT_EQ(names, (std::vector<std::string>{"First", "Shop", "Inner", "Last"}));
  // Ids cross file borders both ways: Root names an object two includes down, and Shop names the
  // Root that includes it.
  EXPECT_EQ(root->GetComponent<Probe>()->target->name, "Inner");
  EXPECT_EQ(world.Find("Shop")->GetComponent<Probe>()->target.get(), root);

  // The outer loop.json is a different file from parts/loop.json, so the cycle only closes when
  // the inner file asks for itself.
  Write("parts/loop.json", R"({"objects": [{"include": "parts/loop.json"}]})");
  Write("loop.json", R"({"objects": [{"include": "parts/loop.json"}]})");
  SceneLoader again(world, dir, nullptr);
  EXPECT_FALSE(again.LoadScene("loop.json", &error));
  EXPECT_NE(error.find("includes itself"), std::string::npos) << error;
}

// One template, many entries: an entry's "override" reaches fields of the copy's top object,
// components of its children by path, and the children's placement; the template stays as it is.
TEST_F(SceneLoaderTest, OverridesReachTheCopysChildrenByPath) {
  Write("templates/entry.json", R"({"name": "Entry", "id": "self",
      "components": [{"type": "Probe", "label": "entry", "target": "#self"}],
      "children": [{"name": "Icon", "children": [{"name": "Glyph",
                      "components": [{"type": "Probe", "label": "glyph"}]}]},
                   {"name": "Tag", "position": [0, 1]}]})");
  // The last part of an override key decides its meaning: "Probe" is a component of the top
  // object, "Icon/Glyph/Probe" a component reached through two children, and "Tag" a child whose
  // placement changes. "#other" is looked up in the scene, unlike the template's own "#self".
  Write("scene.json", R"({"objects": [{"name": "Other", "id": "other"},
      {"template": "entry", "name": "Seven", "id": "seven", "override": {
        "Probe": {"count": 7},
        "Icon/Glyph/Probe": {"label": "seven", "target": "#other"},
        "Tag": {"active": false, "position": [2, 3]}}}]})");
  SceneLoader loader(world, dir, nullptr);
  std::string error;
  ASSERT_TRUE(loader.LoadScene("scene.json", &error)) << error;
  GameObject* seven = world.Find("Seven");
  ASSERT_NE(seven, nullptr);
  EXPECT_EQ(seven->GetComponent<Probe>()->count, 7);
  EXPECT_EQ(seven->GetComponent<Probe>()->target.get(), seven) << "inner references re-pointed";
  const Transform& icon = *seven->transform().GetChild(0);
  auto* glyph = icon.GetChild(0)->gameObject()->GetComponent<Probe>();
  EXPECT_EQ(glyph->label, "seven");
  EXPECT_EQ(glyph->target.get(), world.Find("Other"));
  const GameObject& tag = *seven->transform().GetChild(1)->gameObject();
  EXPECT_FALSE(tag.activeSelf());
  // The override replaces the template's position instead of adding to it: y goes from 1 to 3, not
  // to 4.
  EXPECT_FLOAT_EQ(tag.transform().localPosition.y, 3);
  GameObject* original = loader.Template("entry", &error);
  ASSERT_NE(original, nullptr);
  EXPECT_EQ(
      original->transform().GetChild(0)->GetChild(0)->gameObject()->GetComponent<Probe>()->label,
      "glyph");
  EXPECT_TRUE(original->transform().GetChild(1)->gameObject()->activeSelf());

  // The cases fail at different stages: a path that breaks off at Nope, a child that exists but
  // has no Probe, a key that is neither type nor child, then a wrong field or value under a valid
  // key. `expect` is only a fragment of the message.
  struct Case {
    const char* override;
    const char* expect;
  } cases[] = {
      {R"({"Icon/Nope/Probe": {"label": "x"}})", "the template has no child 'Icon/Nope'"},
      {R"({"Icon/Probe": {"label": "x"}})", "no component Probe to override"},
      {R"({"Badge": {"active": false}})", "no component type and no child of the template"},
      {R"({"Tag": {"colour": 1}})", "'colour' is not a child's placement"},
      {R"({"Tag": {"active": "no"}})", "override.Tag.active: expected true or false"},
      {R"({"Icon/Glyph/Probe": 3})", "override.Icon/Glyph/Probe: expected an object of fields"},
  };
  for (const Case& c : cases) {
    SceneLoader again(world, dir, nullptr);
    const std::string scene = R"({"objects": [{"template": "entry", "name": "Bad", "override": )" +
                              std::string(c.override) + "}]}";
    EXPECT_FALSE(again.LoadSceneJson(Json::parse(scene), "t.json", &error)) << c.override;
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
  }
}

TEST_F(SceneLoaderTest, BadContentIsReportedWithWhereItIs) {
  // Messages give the file, the names down to the object, then the field, as in "t.json/X/Y.tag";
  // an object whose name is not known yet shows as "?". The range cases use values that are valid
  // JSON but do not fit the field: 99999999999 exceeds a 32-bit int, and 1e300 exceeds a float.
  struct Case {
    const char* scene;
    const char* expect;
  } cases[] = {
      {R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})",
       "unknown component type 'Nope'"},
      {R"({"objects": [{"name": "X", "components": [{"type": "Probe", "nofield": 1}]}]})",
       "no field 'nofield'"},
      {R"({"objects": [{"name": "X", "components": [{"type": "Probe", "count": "three"}]}]})",
       "X/Probe.count"},
      {R"({"objects": [{"name": "X", "components": [{"type": "Probe", "target": "#missing"}]}]})",
       "#missing"},
      {R"({"objects": [{"name": "X", "components": [{"type": "Probe", "target": "$missing"}]}]})",
       "missing.json"},
      {R"({"objects": [{"name": "X", "id": "d"}, {"name": "Y", "id": "d"}]})", "used twice"},
      {R"({"nothing": []})", "needs an \"objects\" list"},
      {R"({"objects": [{"include": "absent.json"}]})", "cannot read"},
      {R"({"objects": [{"include": 3}]})", "must name a file"},
      {R"({"objects": [{"include": "../outside.json"}]})", "inside the content folder"},
      {R"({"objects": [{"template": "../outside"}]})", "inside the content folder"},
      {R"({"objects": [{"name": "X", "layer": 99}]})", "t.json/X.layer: 99 is out of range"},
      {R"({"objects": [{"name": 5}]})", "t.json/?.name: expected a text"},
      {R"({"objects": [{"name": "X", "children": [{"name": "Y", "tag": []}]}]})",
       "t.json/X/Y.tag: expected a text"},
      {R"({"objects": [{"name": "X", "id": 7}]})", "t.json/X.id: expected a text"},
      {R"({"objects": [{"name": "X", "active": "yes"}]})", "t.json/X.active: expected true"},
      {R"({"objects": [{"name": "X", "position": "up"}]})", "t.json/X.position: expected [x, y"},
      {R"({"objects": [{"name": "X", "rotation": 1e300}]})", "X.rotation: 1e+300 is out of"},
      {R"({"objects": [{"name": "X", "scale": [1, "a"]}]})", "X.scale: expected a number"},
      {R"({"objects": [{"template": 3}]})", "t.json/?.template: expected a text"},
      {R"({"objects": [{"name": "X", "components": {"type": "Probe"}}]})",
       "X.components: expected a list"},
      {R"({"objects": [{"name": "X", "components": [3]}]})", "must be an object"},
      {R"({"objects": [{"name": "X", "components": [{"type": 5}]}]})", "X.type: expected a text"},
      {R"({"objects": [{"name": "X", "components": [{"type": "Probe", "enabled": "no"}]}]})",
       "X/Probe.enabled: expected true or false"},
      {R"({"objects": [{"name": "X", "components": [{"type": "Probe", "count": 99999999999}]}]})",
       "X/Probe.count: 99999999999 is out of range"},
      {R"({"objects": [{"name": "X", "components": [{"type": "Probe", "count": 1.5}]}]})",
       "X/Probe.count: expected an integer"},
      {R"({"objects": [{"name": "X", "components": [{"type": "Probe", "targets": ["#x", 4]}]}]})",
       "X/Probe.targets: item 0: nothing is named"},
      {R"({"objects": [], "settings": []})", "t.json.settings: expected an object"},
      {R"([])", "needs an \"objects\" list"},
  };
  for (const Case& c : cases) {
    SceneLoader loader(world, dir, nullptr);
    std::string error;
    EXPECT_FALSE(loader.LoadSceneJson(Json::parse(c.scene), "t.json", &error)) << c.scene;
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
  }
  SceneLoader loader(world, dir, nullptr);
  std::string error;
  EXPECT_FALSE(loader.LoadScene("absent.json", &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
  // The count is taken after a step, so the test does not demand that a refused load's objects are
  // gone the moment the call returns.
  world.Step(0.02f);
  EXPECT_EQ(world.Find("X"), nullptr);    // a failed load leaves nothing behind
  EXPECT_EQ(world.objects().size(), 1u);  // the template holder only
}

// {"name": "L1", "children": [{"name": "L2", ... `inner` ...}]}, `levels` deep.
std::string Nested(int levels, const std::string& inner = "") {
  std::string open, close;
  // The closing part is the same at each level, so it can be appended in any order. Nested(2)
  // gives L1 holding L2, whose children list is empty; with `inner` given, that text becomes L2's
  // only child and adds its own depth.
  for (int i = 1; i <= levels; ++i) {
    open += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
    close += "]}";
  }
  return open + inner + close;
}

TEST_F(SceneLoaderTest, NestingDeeperThanTheLimitIsRefusedWithoutRecursingOnIt) {
  SceneLoader loader(world, dir, nullptr);
  std::string error;
  // Exactly 256 levels must still load; the first case below goes one deeper. This scene stays in
  // the world as the baseline for the later counts.
  ASSERT_TRUE(
      loader.LoadSceneJson(Json::parse(R"({"objects": [)" + Nested(256) + "]}"), "ok.json", &error))
      << error;
  EXPECT_NE(world.Find("L256"), nullptr);
  // Templates are in the world's object list too, and the cases below may load some, so they are
  // left out of the count.
  auto sceneObjects = [this] {
    return std::count_if(world.objects().begin(), world.objects().end(),
                         [this](const auto& o) { return !world.IsTemplate(*o); });
  };
  const auto loaded = sceneObjects();

  // 200 levels plus the leaf make 201, which is allowed on its own. Placed under 60 levels in the
  // second case it reaches 261, so the limit has to include the depth at which a template is put.
  Write("templates/deep.json", Nested(200, R"({"name": "Leaf"})"));
  // Each chain file is only two levels deep, but following chain0 to chain300 gives 301, so a
  // check on single files would not notice it.
  for (int i = 0; i < 300; ++i)
    Write("templates/chain" + std::to_string(i) + ".json",
          R"({"name": "C", "children": [{"template": "chain)" + std::to_string(i + 1) + R"("}]})");
  Write("templates/chain300.json", R"({"name": "End"})");
  // An object level costs two JSON levels, the object and its children list. 257 objects make 516
  // with the outer two, below the 1024 allowed for values, so they meet the object limit; 5000
  // make 10002 and are refused as values first.
  Write("huge.json", R"({"objects": [)" + Nested(5000) + "]}");
  struct Case {
    std::string name, scene, expect;
  };
  const Case cases[] = {
      {"one level too many", R"({"objects": [)" + Nested(257) + "]}",
       "/L257: objects nest deeper than 256 levels"},
      {"a template placed too deep",
       R"({"objects": [)" + Nested(60, R"({"template": "deep"})") + "]}",
       "with the template 'deep', objects nest deeper than 256 levels"},
      {"a chain of templates", R"({"objects": [{"template": "chain0"}]})", "nest deeper than 256"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneLoader refused(world, dir, nullptr);
    EXPECT_FALSE(refused.LoadSceneJson(Json::parse(c.scene), "t.json", &error));
    EXPECT_NE(error.find(c.expect), std::string::npos) << error.substr(error.size() - 200);
  }
  // This one goes through LoadScene because the limit on values is reported when the loader reads
  // the file; the cases above hand it JSON that the test parsed itself.
  SceneLoader refused(world, dir, nullptr);
  EXPECT_FALSE(refused.LoadScene("huge.json", &error));
  EXPECT_NE(error.find("huge.json: values nest deeper than 1024 levels"), std::string::npos)
      << error;
  world.Step(0.02f);
  EXPECT_EQ(sceneObjects(), loaded) << "a refused load left objects in the scene";
}

}  // namespace
}  // namespace pp::test
