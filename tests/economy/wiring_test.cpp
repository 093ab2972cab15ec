// Content that is wired wrong: a knife entry whose name is no number, box buttons given no
// sound, buttons with nothing to act on. Each is logged, naming what is missing, and
// nothing crashes.
#include <string>
#include <vector>

#include "economy/button_manager.h"
#include "game_fixture.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/store/player_prefs.h"

namespace pp {
namespace {

class WiringTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SetLogSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override {
    SetLogSink(nullptr);
    GameTest::TearDown();
  }
  bool LoggedMissing(const std::string& what) const {
    for (const std::string& l : lines)
      if (l.find("missing") != std::string::npos && l.find(what) != std::string::npos) return true;
    return false;
  }
  ButtonManager& On(const std::string& id) { return *Object(id)->GetComponent<ButtonManager>(); }
  std::vector<std::string> lines;
};

TEST_F(WiringTest, BrokenContentIsLoggedOnceAndTheHandlerStops) {
  Launch({.coins = 500});
  LoadScene(
      {{"objects",
        {{{"name", "Grid"},
          {"children",
           {{{"name", "x"},
             {"id", "badEntry"},
             {"components", {{{"type", "ButtonManager"}, {"isKnife", true}, {"cost", 5}}}},
             {"children", {{{"name", "Icon"}}, {{"name", "Price"}}}}}}}},
         {{"name", "Lonely"}, {"id", "lonely"}, {"components", {{{"type", "ButtonManager"}}}}}}}});
  On("badEntry").KnifeSelect();
  EXPECT_TRUE(LoggedMissing("a knife number as the entry's name (it is 'x')"));
  EXPECT_EQ(Coins(), 500) << "nothing is bought from a broken entry";
  On("lonely").Continue();
  EXPECT_TRUE(LoggedMissing("boxSound"));
  On("lonely").CloseObject(nullptr);
  EXPECT_TRUE(LoggedMissing("the object to close"));
  const size_t before = lines.size();
  On("lonely").Continue();
  EXPECT_EQ(lines.size(), before + 1) << "only the 'continue' line: the same fault logs once";
}

}  // namespace
}  // namespace pp
