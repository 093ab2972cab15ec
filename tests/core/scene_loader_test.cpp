#include "platform/core/scene_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/world.h"
#include "platform/time/time.h"
#include "probe_component.h"

namespace pp::test {
namespace {

class SceneLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    Time::Reset();
    Probe::StaticType();
    dir = std::filesystem::temp_directory_path() / ("pp-loader-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "templates");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
  std::filesystem::path dir;
  World world;
};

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
  GameObject* fruit = p->targets[1].get();
  ASSERT_NE(fruit, nullptr);
  EXPECT_TRUE(world.IsTemplate(*fruit));
  EXPECT_EQ(fruit->GetComponent<Probe>()->target.get(), fruit);
  EXPECT_FLOAT_EQ(a->transform().position().y, 2);
  EXPECT_EQ(world.Find("B"), nullptr);                                        // inactive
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
  EXPECT_EQ(root->GetComponent<Probe>()->target->name, "Inner");
  EXPECT_EQ(world.Find("Shop")->GetComponent<Probe>()->target.get(), root);

  Write("parts/loop.json", R"({"objects": [{"include": "parts/loop.json"}]})");
  Write("loop.json", R"({"objects": [{"include": "parts/loop.json"}]})");
  SceneLoader again(world, dir, nullptr);
  EXPECT_FALSE(again.LoadScene("loop.json", &error));
  EXPECT_NE(error.find("includes itself"), std::string::npos) << error;
}

TEST_F(SceneLoaderTest, BadContentIsReportedWithWhereItIs) {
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
  world.Step(0.02f);
  EXPECT_EQ(world.Find("X"), nullptr);  // a failed load leaves nothing behind
}

}  // namespace
}  // namespace pp::test
