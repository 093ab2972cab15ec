// The level's flow between levels and around the boxes, through the game binary's driver: the
// wait on the title costs no time, what each box says and offers, what a win pays, the pause.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game_run.h"

namespace pp::e2e {
namespace {

// Leaves a level in play: two frames pass on the title, then the tap starts it. The scripts that
// follow rely on the clock already running.
constexpr const char* kStartLevel =
    "frames 2\n"
    "tap\n";

// Leaves 0.02 s on the clock, so the wait of 0.6 s outlasts it and the failed box is up when the
// next command runs. It needs a level in play, so it goes after kStartLevel.
constexpr const char* kLoseOnTime =
    "set TimerController.timeRun 0.02\n"
    "wait 0.6\n";

// A cut while the shown bar is full.
constexpr const char* kWin =
    "set GameManager.SliderValue 2\n"
    "wait 1\n"
    "call GameManager.SliderSet 1\n";

// The drink of an emptied container: three coins fly into the counter.
constexpr const char* kDrinkServed =
    "set @MixerStand.child.Drink.active true\n"
    "wait 3\n";

// `--config FILE` with `settings`, written beside the data folder.
std::string Config(const DataDir& data, const std::string& settings) {
  // The file sits in the test's folder but outside the "data" subfolder that RunGame passes as
  // --data-dir. The stream is a temporary and closes at once, so the settings are written before
  // RunGame, which takes the returned text as its options, starts the game.
  const auto file = data.path() / "settings.json";
  std::ofstream(file) << settings;
  return "--config " + file.string();
}

// Each way out of a level, from a level in play to the title.
struct WayOut {
  const char* name;
  // Appended straight after kStartLevel, so it may assume a running level. It has to end on the
  // title, because the shared part of the script then waits there and opens the shop and the
  // board.
  const char* script;
};
constexpr WayOut kWaysOut[] = {
    {"won, next level",
     "set GameManager.SliderValue 2\n"
     "wait 1\n"
     "call GameManager.SliderSet 1\n"
     "click ButtonManager.NextLevel\n"},
    {"lost on time, no thanks",
     "set TimerController.timeRun 0.02\n"
     "wait 0.6\n"
     "click ButtonManager.NoThanks\n"},
    {"left by the home button",
     "click GameManager.ButHomeClick\n"
     "click ButtonManager.ExitYes\n"},
};

// Leaves a level in each of the three ways, then spends 200 s on the title and 60 s each in the
// shop and on the board. The wait on the title alone is longer than the 150 s a level lasts, so a
// clock that kept running would bring up the failed box by the first reading.
TEST(BetweenLevels, WaitingOnTheTitleTheShopAndTheBoardCostsNoTimeAndNoLevel) {
  for (const WayOut& way : kWaysOut) {
    SCOPED_TRACE(way.name);
    // Made inside the loop so that each way out starts from an empty folder; saved coins or level
    // progress of one pass would change the next.
    DataDir data;
    // The name prompt of a first board opening is another box's story.
    GameRun run = RunGame(data, std::string("set prefs.NameAsked 1\n") + kStartLevel + way.script +
                                    "wait 200\n"
                                    "get GameManager.GameOver.active\n"
                                    "click ButtonManager.KnifeCustomize\n"
                                    "wait 60\n"
                                    "back\n"
                                    "wait 1\n"
                                    "click LeadBoard.CallStart\n"
                                    "wait 60\n"
                                    "back\n"
                                    "wait 1\n"
                                    "get GameManager.GameOver.active\n"
                                    "get TimerController.timeStart\n"
                                    "get TimerController.timeRun\n"
                                    "get TimerController.timeProcess.fillAmount\n"
                                    "tap\n"
                                    "get KnifeScript.Playable\n"
                                    "get TimerController.timeStart\n"
                                    "get TimerController.timeRun\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The index counts readings of this one expression, whatever else is read in between: 0 is the
    // reading after the title wait, 1 the one after the shop and the board.
    EXPECT_EQ(run.Value("GameManager.GameOver.active", 0), false) << "after 200 s on the title";
    EXPECT_EQ(run.Value("GameManager.GameOver.active", 1), false) << "after the shop and board";
    EXPECT_EQ(run.Value("TimerController.timeStart", 0), false);
    // Before the tap the clock must be untouched, hence the tight tolerance. The reading after the
    // tap allows 0.05 s, since the level is running by then.
    EXPECT_NEAR(run.Value("TimerController.timeRun", 0).get<float>(), 150, 1e-3);
    EXPECT_NEAR(run.Value("TimerController.timeProcess.fillAmount").get<float>(), 1, 1e-6);
    EXPECT_EQ(run.Value("KnifeScript.Playable"), 1) << "the tap starts the level";
    EXPECT_EQ(run.Value("TimerController.timeStart", 1), true);
    EXPECT_NEAR(run.Value("TimerController.timeRun", 1).get<float>(), 150, 0.05);
  }
}

// The player holds 3 coins and a revive costs 10, so the box must say 7 are missing. The message
// and the button are read three times: before the refused revive, after it, and after the player
// has tried to get coins.
TEST(FailedBox, ACoinReviveTooDearSaysWhatIsMissingAndLeadsToCoins) {
  struct Case {
    const char* name;
    // Goes into the settings file and decides which path GetCoins takes: a video that plays at
    // once, or the coin panel.
    bool videoReady;
    const char* afterGetCoins;  // what the player does next
    // A watched video adds 200 to the 3 coins, giving 203; leaving the panel with the back key
    // adds nothing.
    int coinsAfter;
  } cases[] = {
      {"a video is ready: it plays and pays", true, "wait 3\n", 203},
      // The coin panel answers the back key; the failed box is still up beneath it.
      {"no video is ready: the coin panel opens", false, "back\n", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataDir data;
    // The raw string leaves two objects open, so the closing text needs two braces. The first case
    // gives {"ads": {"videoSeconds": 1, "videoReady": true}}. A video of 1 s ends well within that
    // case's wait of 3 s.
    const std::string ads = std::string(R"({"ads": {"videoSeconds": 1, "videoReady": )") +
                            (c.videoReady ? "true" : "false") + "}}";
    GameRun run = RunGame(data,
                          std::string("set prefs.Coins 3\n") + kStartLevel + kLoseOnTime +
                              "get ReviveShortfall.message.text\n"
                              "get ReviveShortfall.getCoins.active\n"
                              "click ButtonManager.ContinueBuyCoin\n"
                              "get GameManager.GameOver.active\n"
                              "get ReviveShortfall.message.text\n"
                              "get ReviveShortfall.getCoins.active\n"
                              "click ReviveShortfall.GetCoins\n"
                              "get GameManager.boxShowVideo.active\n" +
                              c.afterGetCoins +
                              "get GameManager.boxShowVideo.active\n"
                              "get GameManager.GameOver.active\n"
                              "get prefs.Coins\n"
                              "get ReviveShortfall.message.text\n"
                              "get ReviveShortfall.getCoins.active\n",
                          Config(data, ads));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The text the box shows while no shortfall is known. It is expected before the first refused
    // revive and again once the coins cover the price.
    const std::string design = "Keep your progress and go on?";
    EXPECT_EQ(run.Value("ReviveShortfall.message.text", 0), design);
    EXPECT_EQ(run.Value("ReviveShortfall.getCoins.active", 0), false);
    EXPECT_EQ(run.Value("GameManager.GameOver.active", 0), true) << "the box stays up";
    EXPECT_EQ(run.Value("ReviveShortfall.message.text", 1), "YOU NEED 7 MORE");
    EXPECT_EQ(run.Value("ReviveShortfall.getCoins.active", 1), true);
    // Read right after the click on GetCoins, before afterGetCoins runs, so it shows which path
    // was chosen.
    EXPECT_EQ(run.Value("GameManager.boxShowVideo.active", 0), !c.videoReady)
        << "the coin panel opens only when no video can play at once";
    EXPECT_EQ(run.Value("GameManager.boxShowVideo.active", 1), false);
    EXPECT_EQ(run.Value("GameManager.GameOver.active", 1), true);
    EXPECT_EQ(run.Value("prefs.Coins"), c.coinsAfter);
    // 10 is the price of the first revive. With 203 coins the usual text returns and the button
    // goes away; with 3 coins the box still asks for 7 more and keeps offering coins.
    const bool covered = c.coinsAfter >= 10;
    EXPECT_EQ(run.Value("ReviveShortfall.message.text", 2), covered ? design : "YOU NEED 7 MORE");
    EXPECT_EQ(run.Value("ReviveShortfall.getCoins.active", 2), !covered);
  }
}

// One back key must be used up by the coins box. If the same press also reached the title beneath,
// QuitGame would be up at the last reading.
TEST(FailedBox, TheBackKeyClosesTheFreeCoinsBoxOverTheTitle) {
  DataDir data;
  GameRun run = RunGame(data,
                        "frames 2\n"
                        "click CoinShopClick.ButShopCoinClick\n"
                        "get GameManager.boxShowVideo.active\n"
                        "back\n"
                        "get GameManager.boxShowVideo.active\n"
                        "get GameManager.QuitGame.active\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.Value("GameManager.boxShowVideo.active", 0), true);
  EXPECT_EQ(run.Value("GameManager.boxShowVideo.active", 1), false);
  EXPECT_EQ(run.Value("GameManager.QuitGame.active"), false) << "one box per back key";
}

// The message gives the full price, not the shortfall: with 40 coins knife 2 shows 100, not 60.
// Then 150 coins buy knife 1 for 50, the 100 left are too few for knife 3 at 150, and they pay
// exactly for knife 2, leaving 0. Each purchase comes straight after a refusal, so a price left on
// show would be caught.
TEST(KnifeShop, TheMessageNamesTheKnifeJustBoughtNeverAStalePrice) {
  DataDir data;
  GameRun run = RunGame(data,
                        "frames 2\n"
                        "set prefs.Coins 40\n"
                        "click ButtonManager.KnifeCustomize\n"
                        "click @2\n"
                        "get @KnifeShop.child.Panel.child.Message.text\n"
                        "set prefs.Coins 150\n"
                        "click @1\n"
                        "get @KnifeShop.child.Panel.child.Message.text\n"
                        "click @3\n"
                        "get @KnifeShop.child.Panel.child.Message.text\n"
                        "click @2\n"
                        "get @KnifeShop.child.Panel.child.Message.text\n"
                        "get prefs.Coins\n"
                        "get prefs.KnifeSel\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Value compares expressions as plain text, so this must match the script's "get" argument
  // character for character.
  const std::string message = "@KnifeShop.child.Panel.child.Message.text";
  EXPECT_EQ(run.Value(message, 0), "YOU NEED 100");
  EXPECT_EQ(run.Value(message, 1), "SELECTED") << "knife 1 bought for 50";
  EXPECT_EQ(run.Value(message, 2), "YOU NEED 150");
  EXPECT_EQ(run.Value(message, 3), "SELECTED") << "knife 2 bought for 100";
  EXPECT_EQ(run.Value("prefs.Coins"), 0);
  EXPECT_EQ(run.Value("prefs.KnifeSel"), 2);
}

// Starts with 46 coins, and the drink's three make 49, one short of the knife's price of 50. The
// win on level 1 then pays 5, which carries the balance past the price, so the offer is due on the
// level-complete box. In the next level the coins still suffice, and the last two readings show
// that a closed offer does not return in play or after another win.
TEST(KnifeOffer, ComesBetweenLevelsWithItsPriceNeverOverALevelAndOnceAKnife) {
  DataDir data;
  GameRun run = RunGame(data, std::string("set prefs.Coins 46\n") + kStartLevel + kDrinkServed +
                                  "get prefs.Coins\n"
                                  "get CoinScript.boxBuyKnife.active\n"
                                  "get TimerController.timeStart\n" +
                                  kWin +
                                  "get CoinScript.boxBuyKnife.active\n"
                                  "get CoinScript.boxBuyKnife.child.Price.text\n"
                                  "get Modules.knifeName\n"
                                  "click ButtonManager.CloseMe\n"
                                  "get CoinScript.boxBuyKnife.active\n"
                                  "click ButtonManager.NextLevel\n"
                                  "wait 3\n"
                                  "tap\n" +
                                  kDrinkServed + "get CoinScript.boxBuyKnife.active\n" + kWin +
                                  "get CoinScript.boxBuyKnife.active\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.Value("prefs.Coins"), 49);
  // The five readings are, in order: in play after the drink, after the first win, after CloseMe,
  // in the next level after its drink, and after the second win.
  EXPECT_EQ(run.Value("CoinScript.boxBuyKnife.active", 0), false) << "not over the level in play";
  EXPECT_EQ(run.Value("TimerController.timeStart"), true);
  EXPECT_EQ(run.Value("CoinScript.boxBuyKnife.active", 1), true) << "on the level-complete box";
  EXPECT_EQ(run.Value("CoinScript.boxBuyKnife.child.Price.text"), "50");
  EXPECT_EQ(run.Value("Modules.knifeName"), "1");
  EXPECT_EQ(run.Value("CoinScript.boxBuyKnife.active", 2), false);
  EXPECT_EQ(run.Value("CoinScript.boxBuyKnife.active", 3), false) << "a closed offer stays closed";
  EXPECT_EQ(run.Value("CoinScript.boxBuyKnife.active", 4), false);
}

// Each case starts with 100 coins, loses and buys a revive as often as it asks, then wins. The
// reward for levels 1, 10 and 24 is 5, 7 and 9 coins, and each revive takes one star off three.
TEST(LevelComplete, AWinPaysCoinsFlyingToTheCounterAndItsStarsCountTheRevives) {
  struct Case {
    int level;
    int revives;  // each paid with coins: 10, then 20
    // Written as start, less revives, plus reward: level 24 with two revives gives 100 - 30 + 9 =
    // 79.
    int coinsAfter;
    int stars;
  } cases[] = {{1, 0, 100 + 5, 3}, {10, 1, 100 - 10 + 7, 2}, {24, 2, 100 - 30 + 9, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("level ").append(std::to_string(c.level)));
    DataDir data;
    std::string script = std::string("set prefs.LevCount ").append(std::to_string(c.level)) +
                         "\n"
                         "set prefs.Coins 100\n" +
                         kStartLevel;
    // Each round runs the clock out and pays to go on, so the level is in play again for the next
    // loss or for the win that follows the loop.
    for (int i = 0; i < c.revives; ++i)
      script += std::string(kLoseOnTime) + "click ButtonManager.ContinueBuyCoin\nwait 0.2\n";
    // Coins are read twice, at once after the win and again after the coins have flown. The two
    // counts fall 30 frames into the flight and 3 s later.
    script += std::string(kWin) +
              "get prefs.Coins\n"
              "get LevelReward.amount.text\n"
              "get @LevComp.child.Panel.child.Star0.color\n"
              "get @LevComp.child.Panel.child.Star1.color\n"
              "get @LevComp.child.Panel.child.Star2.color\n"
              "frames 30\n"
              "count CoinDestroy\n"
              "wait 3\n"
              "count CoinDestroy\n"
              "get prefs.Coins\n";
    GameRun run = RunGame(data, script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Takes the reward back out of the final balance by adding what the revives cost, 10 * n * (n
    // + 1) / 2. For level 24: 79 - 100 + 30 = 9, so the label must read "+9".
    const int paid = c.coinsAfter - 100 + 10 * c.revives * (c.revives + 1) / 2;
    EXPECT_EQ(run.Value("prefs.Coins", 0), c.coinsAfter) << "paid as the box opens";
    EXPECT_EQ(run.Value("LevelReward.amount.text"), std::string("+").append(std::to_string(paid)));
    for (int star = 0; star < 3; ++star) {
      // The colour is read as a list and only its first component is compared: exactly 1 for an
      // earned star, anything else for a missing one. With stars = 2, Star0 and Star1 must have it
      // and Star2 must not.
      const auto color =
          run.Value("@LevComp.child.Panel.child.Star" + std::to_string(star) + ".color");
      EXPECT_EQ(color.at(0).get<float>() == 1, star < c.stars) << "star " << star;
    }
    const std::vector<int> counts = run.Counts();
    // An assertion rather than an expectation, because the lines below index both entries.
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_GT(counts[0], 0) << "coins on their way to the counter";
    EXPECT_EQ(counts[1], 0) << "each gone once it arrived";
    // The balance was complete when the box opened, so it must be the same after the flight;
    // paying again on arrival would raise it.
    EXPECT_EQ(run.Value("prefs.Coins", 1), c.coinsAfter) << "the flying coins pay nothing more";
  }
}

// Reads the clock and the wheel, waits 10 s under the overlay and taps, then reads both again
// before resuming. Both ways of resuming run the same script, so they must leave the same state.
TEST(Pause, ThePauseButtonHoldsTheLevelUntilResumeOrTheBackKey) {
  struct Case {
    const char* name;
    const char* resume;
  } cases[] = {{"resume button", "click PauseMenu.Resume\n"}, {"back key", "back\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataDir data;
    GameRun run = RunGame(data, std::string("frames 2\n"
                                            "get PauseMenu.button.active\n"
                                            "tap\n"
                                            "wait 1\n"
                                            "get PauseMenu.button.active\n"
                                            "click PauseMenu.Pause\n"
                                            "frames 1\n"
                                            "get PauseMenu.overlay.active\n"
                                            "get PauseMenu.button.active\n"
                                            "get TimerController.timeRun\n"
                                            "get GameManager.activeFruitCont.rotation\n"
                                            "wait 10\n"
                                            "tap\n"
                                            "get TimerController.timeRun\n"
                                            "get GameManager.activeFruitCont.rotation\n"
                                            "get KnifeScript.clicked\n") +
                                    c.resume +
                                    "get PauseMenu.overlay.active\n"
                                    "get GameManager.ExitMen.active\n"
                                    "wait 1\n"
                                    "get TimerController.timeRun\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.Value("PauseMenu.button.active", 0), false) << "not shown before the level";
    EXPECT_EQ(run.Value("PauseMenu.button.active", 1), true);
    EXPECT_EQ(run.Value("PauseMenu.overlay.active", 0), true);
    EXPECT_EQ(run.Value("PauseMenu.button.active", 2), false);
    // The reference for the two later clock readings. It is taken one frame after the pause, so
    // its exact value does not matter.
    const float paused = run.Value("TimerController.timeRun", 0).get<float>();
    // Compared without a tolerance: a held clock must not move at all in 10 s.
    EXPECT_EQ(run.Value("TimerController.timeRun", 1).get<float>(), paused);
    // The two rotations are compared as whole JSON values, so the test does not depend on how a
    // rotation is written.
    EXPECT_EQ(run.Value("GameManager.activeFruitCont.rotation", 0),
              run.Value("GameManager.activeFruitCont.rotation", 1))
        << "the wheel stands still";
    EXPECT_EQ(run.Value("KnifeScript.clicked"), false) << "the overlay takes the tap";
    EXPECT_EQ(run.Value("PauseMenu.overlay.active", 1), false);
    // In the back key case this shows that the key closed the pause and did not also open the exit
    // menu.
    EXPECT_EQ(run.Value("GameManager.ExitMen.active"), false);
    // Only the 1 s waited after the resume may be gone. If the 10 s of pause were charged late,
    // the clock would be near paused - 11.
    EXPECT_NEAR(run.Value("TimerController.timeRun", 2).get<float>(), paused - 1, 0.05);
  }
}

}  // namespace
}  // namespace pp::e2e
