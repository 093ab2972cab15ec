// What the shipped content must give the player: every generated sound has a moment that plays
// it, and score pop-ups of cut fruit draw beneath the heads-up display.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/components/drawable.h"
#include "platform/core/scene_loader.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"
#include "support/host_test.h"

namespace pp {
namespace {

namespace fs = std::filesystem;

// Reads the bytes unchanged. A file that can't be opened gives an empty string rather than an
// error, so a missing sounds.json shows up when the JSON parse throws on empty input.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ContentUseTest, EveryGeneratedSoundIsPlayedSomewhere) {
  const fs::path assets = PP_CONTENT_DIR;
  std::string content;
  // The iterator throws when one of these folders is missing, so a moved folder fails the test
  // instead of quietly shrinking the text searched.
  for (const char* folder : {"scenes", "templates", "anim"})
    for (const auto& entry : fs::recursive_directory_iterator(assets / folder))
      if (entry.path().extension() == ".json") content += ReadAll(entry.path());
  const nlohmann::json recipes = nlohmann::json::parse(ReadAll(assets / "art" / "sounds.json"));
  std::vector<std::string> unused;
  for (const nlohmann::json& sound : recipes["sounds"]) {
    const std::string name = sound["name"];
    // The search includes the quotes, so a sound is matched by its whole name: "hit" isn't found
    // inside "hit_hard". A quoted match anywhere in the JSON counts, whatever field it stands in.
    if (content.find("\"" + name + "\"") == std::string::npos) unused.push_back(name);
  }
  // Comparing the lists, rather than testing for emptiness, prints the names of the unused sounds.
  EXPECT_EQ(unused, std::vector<std::string>{}) << "sounds that no scene, template or clip uses";
}

class HudOrderTest : public HostTest {};

TEST_F(HudOrderTest, ScorePopUpsOfEveryFruitDrawBeneathTheHud) {
  HostOptions o = HostOptions::Defaults();
  o.memoryStore = true;
  // A fatal failure inside Boot only returns from Boot, so this wrapper is what ends the test
  // before host is used.
  ASSERT_NO_FATAL_FAILURE(Boot(o));
  std::string error;
  const GameObject* score = host->world().FindBySceneId("score");
  ASSERT_NE(score, nullptr);
  // The score's draw order stands for the whole display in the comparisons below.
  const int hud = UiDrawOrder(*score);
  int fruits = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(PP_CONTENT_DIR) / "templates")) {
    const std::string name = entry.path().stem().string();
    if (!name.starts_with("fruit_")) continue;
    GameObject* fruit = host->loader().Template(name, &error);
    ASSERT_NE(fruit, nullptr) << name << ": " << error;
    ++fruits;
    for (const Transform* child : fruit->transform().children()) {
      if (child->gameObject()->name != "ScorePop") continue;
      for (const Transform* label : child->children()) {
        if (!label->gameObject()->GetComponent<Text>()) continue;
        // The pop-up is taken off the fruit when it shows: only its own canvas decides.
        EXPECT_LT(UiDrawOrder(*label->gameObject()), hud) << name;
        EXPECT_GT(UiDrawOrder(*label->gameObject()), kUiOrderBase - 1000)
            << name << ": above the world";
      }
    }
  }
  // Without this count the loop would pass when no template name matches the prefix.
  EXPECT_GE(fruits, 12);
}

}  // namespace
}  // namespace pp
