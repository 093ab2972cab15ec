// The shipped content is wired right: every template loads, and a bot playing several levels
// through every box, the knife shop and the menu meets no missing reference, child or component.
#include <filesystem>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/core/scene_loader.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "scene/game_manager.h"

namespace pp {
namespace {

class ShippedContentTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SetLogSink([this](std::string_view line) {
      if (line.starts_with("wiring:")) wiring.emplace_back(line);
    });
  }
  void TearDown() override {
    SetLogSink(nullptr);
    GameTest::TearDown();
  }
  std::vector<std::string> wiring;
};

TEST_F(ShippedContentTest, EveryTemplateLoads) {
  Launch();
  for (const auto& entry :
       std::filesystem::directory_iterator(host->options().assetsDir / "templates")) {
    std::string error;
    EXPECT_NE(host->loader().Template(entry.path().stem().string(), &error), nullptr)
        << entry.path() << ": " << error;
  }
}

TEST_F(ShippedContentTest, PlayingLevelsAndOpeningEveryBoxMeetsNoBrokenWiring) {
  Launch({.settings = {{"ads", {{"videoSeconds", 1}}}}});
  for (const char* box : {"knifeShop", "boxShowVideo", "rateUs", "boxCocktail", "boxNewFruit",
                          "boxNewGoldBomb", "boxBuyKnife", "quitGame", "pauseOverlay"}) {
    Object(box)->SetActive(true);
    Wait(0.5f);
    Object(box)->SetActive(false);
  }
  LoadScene({{"objects", {{{"name", "Bot"}, {"components", {{{"type", "AutoPlayer"}}}}}}}});
  Wait(600);
  EXPECT_GE(Level(), 3) << "the bot plays on level after level";
  std::string all;
  for (const std::string& l : wiring) all += l + "\n";
  EXPECT_TRUE(wiring.empty()) << all;
}

}  // namespace
}  // namespace pp
