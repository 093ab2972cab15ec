// References the game's rules cannot do without (a box's buttons, a shop entry's parts) are
// marked required where their component is described; every instance in the shipped scene and
// templates sets them, and a scene that leaves one empty is named by the same check.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/scene_loader.h"
#include "platform/core/type_info.h"
#include "platform/core/world.h"
#include "support/host_test.h"

namespace pp {
namespace {

std::string PathOf(const GameObject& o) {
  std::string path;
  for (const Transform* t = &o.transform(); t; t = t->parent())
    path = "/" + t->gameObject()->name + path;
  return path;
}

// "PATH Type.field" for every required reference left empty in the world.
std::vector<std::string> EmptyRequiredRefs(const World& world) {
  std::vector<std::string> empty;
  for (const auto& o : world.objects())
    for (const auto& c : o->components())
      for (const FieldInfo& f : c->type().fields)
        if (f.required && f.target && !f.target(*c))
          empty.push_back(PathOf(*o) + " " + c->type().name + "." + f.name);
  return empty;
}

class RequiredRefsTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    HostOptions o = HostOptions::Defaults();
    o.memoryStore = true;
    ASSERT_NO_FATAL_FAILURE(Boot(o));
  }
};

TEST_F(RequiredRefsTest, ShippedSceneAndTemplatesSetEveryRequiredReference) {
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(PP_CONTENT_DIR) / "templates")) {
    std::string error;
    ASSERT_NE(host->loader().Template(entry.path().stem().string(), &error), nullptr) << error;
  }
  EXPECT_EQ(EmptyRequiredRefs(host->world()), std::vector<std::string>{});
}

TEST_F(RequiredRefsTest, AReferenceLeftEmptyIsNamed) {
  LoadScene({{"objects",
              {{{"name", "Box"},
                {"id", "box"},
                {"components",
                 {{{"type", "FailedBox"},
                   {"videoButton", "#box"},
                   {"coinButton", "#box"},
                   {"giveUpButton", nullptr}}}}}}}});
  const std::vector<std::string> empty = EmptyRequiredRefs(host->world());
  EXPECT_EQ(empty,
            (std::vector<std::string>{"/Box FailedBox.coinPrice", "/Box FailedBox.giveUpButton"}));
}

}  // namespace
}  // namespace pp
