// The driver's commands that reach buttons by their bound operation and components of named
// objects, on the shipped scene.
#include <sstream>
#include <string>
#include <vector>

#include "app/script_driver.h"
#include "game_fixture.h"
#include "scene/game_manager.h"

namespace pp {
namespace {

// The driver test for each command goes through Run, while the scene and the saved keys live in
// the host and carry over from one command to the next.
class DriverCommandsTest : public GameTest {
 protected:
  // Both streams are emptied first, so out and err hold the last command's text only and a test
  // may compare the whole of it. Each line also gets a new driver, so nothing kept inside a
  // ScriptDriver can help a later command.
  bool Run(const std::string& line) {
    out.str("");
    err.str("");
    ScriptDriver driver(*host, out, err);
    return driver.Run(line);
  }
  std::ostringstream out, err;
};

TEST_F(DriverCommandsTest, ClickByOperationReadAndCallOnNamedObjects) {
  Launch({.coins = 10});
  StartLevel();
  CompleteLevel();
  ASSERT_TRUE(Run("click ButtonManager.NextLevel")) << err.str();
  EXPECT_EQ(Level(), 2);
  // The first click took the level-complete box down, so its button is no longer active and the
  // same command must now fail.
  EXPECT_FALSE(Run("click ButtonManager.NextLevel"));
  EXPECT_NE(err.str().find("no active, interactable button is bound to ButtonManager.NextLevel"),
            std::string::npos)
      << err.str();

  // Two boxes are put up together so that two active buttons share one bound operation. The driver
  // must refuse instead of picking one, and it lists both, which happen to have the same name.
  Object("boxCocktail")->SetActive(true);
  Object("boxNewFruit")->SetActive(true);
  EXPECT_FALSE(Run("click ButtonManager.Continue"));
  EXPECT_NE(err.str().find("several buttons are bound to ButtonManager.Continue: 'BtnOk', 'BtnOk'"),
            std::string::npos)
      << err.str();

  EXPECT_FALSE(Run("get @3.ButtonManager.cost")) << "the shop's entries are not up yet";
  ASSERT_TRUE(Run("wait 2.5")) << err.str();  // the loading box closes, the menu shows
  ASSERT_TRUE(Run("call @ShopButton.ButtonManager.KnifeCustomize")) << err.str();
  EXPECT_TRUE(gm().knifeShop->activeSelf());
  ASSERT_TRUE(Run("get @3.ButtonManager.cost")) << err.str();
  // The whole line is compared, newline included: a number comes back bare, while a text, as in
  // the last check of this test, comes back in quotes.
  EXPECT_EQ(out.str(), "{\"get\":\"@3.ButtonManager.cost\",\"value\":150}\n");
  ASSERT_TRUE(Run("get @KnifeShop.child.Panel.child.Message.text")) << err.str();
  EXPECT_NE(out.str().find("TAP A KNIFE"), std::string::npos) << out.str();
  ASSERT_TRUE(Run("set @KnifeShop.active false")) << err.str();
  EXPECT_FALSE(gm().knifeShop->activeSelf());
  // With no value after the path, set stores an empty text, which the get below reads back.
  ASSERT_TRUE(Run("set GameManager.Score.text")) << err.str();
  ASSERT_TRUE(Run("get GameManager.Score.text")) << err.str();
  EXPECT_EQ(out.str(), "{\"get\":\"GameManager.Score.text\",\"value\":\"\"}\n");
}

// The buy box's offer is checked when its button is pressed, not only when the box opened: what
// the driver changes in between never takes coins for nothing or drives the balance below 0.
TEST_F(DriverCommandsTest, BuyingTheOfferedKnifeChecksTheOfferAndTheBalanceFirst) {
  struct Case {
    const char* what;
    std::vector<std::string> before;  // driver lines run while the box is up
    int coins;                        // the balance after the buy button
    const char* owned;                // "KnifeSel2" after it (null: never written)
  };
  const Case cases[] = {
      {"the offer as made", {}, 50, "1"},
      {"a balance short of the price", {"set prefs.Coins 40"}, 40, "null"},
      {"an empty balance", {"set prefs.Coins 0"}, 0, "null"},
      {"a knife bought meanwhile", {"set prefs.KnifeSel2 1"}, 150, "1"},
      {"an offer that names no knife", {"set Modules.knifeName two"}, 150, "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Launch({.coins = 150});
    ASSERT_TRUE(Run("set Modules.knifeName 2")) << err.str();
    ASSERT_TRUE(Run("set Modules.knifeCost 100")) << err.str();
    Object("boxBuyKnife")->SetActive(true);
    for (const std::string& line : c.before) ASSERT_TRUE(Run(line)) << err.str();
    ASSERT_TRUE(Run("click ButtonManager.BuyKnife")) << err.str();
    EXPECT_FALSE(Object("boxBuyKnife")->activeSelf()) << "the box closes either way";
    ASSERT_TRUE(Run("get prefs.Coins")) << err.str();
    EXPECT_EQ(out.str(), "{\"get\":\"prefs.Coins\",\"value\":" + std::to_string(c.coins) + "}\n");
    ASSERT_TRUE(Run("get prefs.KnifeSel2")) << err.str();
    EXPECT_EQ(out.str(), std::string("{\"get\":\"prefs.KnifeSel2\",\"value\":") + c.owned + "}\n");
  }
}

TEST_F(DriverCommandsTest, AnArgumentNestedPastTheLimitIsRefused) {
  Launch();
  // The brackets balance, 2000 opened and 2000 closed, so the refusal is about depth and not about
  // broken syntax.
  const std::string deep = std::string(2000, '[') + std::string(2000, ']');
  EXPECT_FALSE(Run("set GameManager.ScoreCount " + deep));
  EXPECT_NE(err.str().find("nest deeper"), std::string::npos) << err.str();
  EXPECT_TRUE(Run("set GameManager.ScoreCount 12")) << err.str();
}

}  // namespace
}  // namespace pp
