// The play loop on the real game scene, driven through the game binary's headless driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "game_run.h"

namespace pp::e2e {
namespace {

// Clears the container the first tap spawned, so that a throw has nothing to cut.
constexpr const char* kStartWithEmptyContainer =
    "frames 2\n"
    "tap\n"
    "frames 2\n"
    "call MixerScript.DesFruitCon\n";

// The lives of the shipped lives row.
constexpr int kLives = 6;

// A throw into the empty screen: the knife reaches the camera's collider 0.3 s later.
constexpr const char* kMiss =
    "tap\n"
    "wait 0.45\n";

// Both runs use one data folder, and that is the point: what the first saves, the second must
// find. The script reads the level as 1 and only then sets it to 7, so the second launch can show
// LEVEL 7 only from the saved value.
TEST(StartUp, FirstRunSetsUpTheSavedKeysAndALaterLaunchContinuesTheSavedLevel) {
  DataDir data;
  GameRun first = RunGame(data,
                          "get @LevelText.text\n"
                          "get prefs.LevCount\n"
                          "get prefs.first\n"
                          "get prefs.IndexAvatar\n"
                          "get Modules.indexAvatar\n"
                          "set prefs.LevCount 7\n");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.Value("@LevelText.text"), "LEVEL 1");
  EXPECT_EQ(first.Value("prefs.LevCount"), 1);
  EXPECT_EQ(first.Value("prefs.first"), 1);
  // The avatar is drawn by the game, so the test fixes only its range, 1 to 10, and keeps the
  // number to compare with the second launch.
  int avatar = first.Value("prefs.IndexAvatar").get<int>();
  EXPECT_EQ(first.Value("Modules.indexAvatar"), avatar);
  EXPECT_GE(avatar, 1);
  EXPECT_LE(avatar, 10);

  // Run with seed 2: if the game drew again, the number could differ from the saved one.
  GameRun second = RunGame(data,
                           "get @LevelText.text\n"
                           "get prefs.first\n"
                           "get prefs.IndexAvatar\n"
                           "get Modules.indexAvatar\n",
                           "", 2);
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(second.Value("@LevelText.text"), "LEVEL 7");
  EXPECT_EQ(second.Value("prefs.first"), 1);
  EXPECT_EQ(second.Value("prefs.IndexAvatar"), avatar) << "a later launch draws no new avatar";
  EXPECT_EQ(second.Value("Modules.indexAvatar"), avatar) << "the editor starts from the saved one";
}

TEST(StartUp, TheBackgroundComesFromTheChristmasListOnlyFrom22To27December) {
  const std::set<std::string> christmas{"bg_xmas_night", "bg_xmas_cabin", "bg_xmas_snow"};
  struct Case {
    const char* date;
    bool isChristmas;
  };
  // The dates sit close to the start and the end of the period: 21 December is still outside and
  // the 22nd inside, the 24th lies within and the 28th is past it.
  for (const Case& c : {Case{"2026-12-24", true}, Case{"2026-12-28", false},
                        Case{"2026-12-22", true}, Case{"2026-12-21", false}}) {
    // Two seeds for each date, as the sprite is picked from a list and one pick could be right by
    // luck. Each run has a fresh folder, so no saved state carries over.
    for (int seed : {1, 2}) {
      DataDir data;
      GameRun run = RunGame(data, "get GameManager.background.sprite\n",
                            std::string("--date ") + c.date, seed);
      ASSERT_EQ(run.exitCode, 0) << run.err;
      std::string shown = run.Value("GameManager.background.sprite").get<std::string>();
      EXPECT_EQ(christmas.count(shown) == 1, c.isChristmas) << c.date << " showed " << shown;
      // Without this, an empty or unrelated name would count as a proper background on the
      // ordinary dates.
      EXPECT_EQ(shown.rfind("bg_", 0), 0u) << shown;
    }
  }
}

TEST(PlayLoop, TheFirstTapStartsTheLevelWithoutThrowing) {
  DataDir data;
  // Two fields are read before and after the tap. The second argument of Value picks the answer: 0
  // is the state before the tap, 1 the state after it.
  GameRun run = RunGame(data,
                        "frames 2\n"
                        "get KnifeScript.Playable\n"
                        "get GameManager.activeFruitCont\n"
                        "tap\n"
                        "frames 1\n"
                        "get KnifeScript.Playable\n"
                        "get KnifeScript.clicked\n"
                        "get TimerController.timeRun\n"
                        "get TimerController.timeStart\n"
                        "get GameManager.activeFruitCont\n"
                        "get Modules.TotalFruit\n"
                        "count KnifeScript\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.Value("KnifeScript.Playable", 0), 0);
  EXPECT_TRUE(run.Value("GameManager.activeFruitCont", 0).is_null());
  EXPECT_EQ(run.Value("KnifeScript.Playable", 1), 1);
  EXPECT_EQ(run.Value("KnifeScript.clicked"), false) << "the starting tap throws nothing";
  // The timer starts at 150 s and has already run for a moment, so a small tolerance is needed.
  EXPECT_NEAR(run.Value("TimerController.timeRun").get<double>(), 150.0, 0.05);
  EXPECT_EQ(run.Value("TimerController.timeStart"), true);
  EXPECT_FALSE(run.Value("GameManager.activeFruitCont", 1).is_null());
  EXPECT_GT(run.Value("Modules.TotalFruit").get<int>(), 0);
  EXPECT_EQ(run.Counts(), std::vector<int>{1}) << "one knife, still waiting";

  // The game records its service calls in the data folder, so they are read after the run has
  // ended.
  std::vector<nlohmann::json> calls = ServiceCalls(data);
  auto sent = [&calls](const std::string& service, const std::string& operation) {
    return std::count_if(calls.begin(), calls.end(), [&](const nlohmann::json& c) {
      return c.value("service", "") == service && c.value("operation", "") == operation;
    });
  };
  // The operation is compared first, so args is looked up only in events. On a const object,
  // operator[] needs the key to exist, and other calls might not have it.
  auto startEvent = std::find_if(calls.begin(), calls.end(), [](const nlohmann::json& c) {
    return c.value("operation", "") == "SendEvent" && c["args"].value("name", "") == "af_StartGame";
  });
  EXPECT_NE(startEvent, calls.end()) << "attribution start event";
  // The status and the progression name must both match, so another progression event does not
  // count as the start.
  auto progression = std::find_if(calls.begin(), calls.end(), [](const nlohmann::json& c) {
    return c.value("operation", "") == "ProgressionEvent" &&
           c["args"].value("status", "") == "start" && c["args"].value("progression", "") == "game";
  });
  EXPECT_NE(progression, calls.end()) << "analytics progression start";
  // The search above accepts one or more such events. This count also rules out a start that is
  // sent twice.
  EXPECT_EQ(sent("analytics", "ProgressionEvent"), 1);
  // The scene's Facebook controller logs the start as its one app event.
  EXPECT_EQ(sent("social", "LogAppEvent"), 1);
}

TEST(PlayLoop, AThrowIsReplacedAfterAFifthOfASecondAndGoneAfterOneAndAHalf) {
  DataDir data;
  GameRun run = RunGame(data,
                        "frames 2\n"
                        "tap\n"
                        "frames 10\n"
                        "tap\n"
                        "frames 1\n"
                        "get KnifeScript.clicked\n"
                        "wait 0.15\n"
                        "count KnifeScript\n"
                        "wait 0.1\n"
                        "count KnifeScript\n"
                        "wait 1.35\n"
                        "count KnifeScript\n"
                        "get KnifeScript.clicked\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.Value("KnifeScript.clicked", 0), true);
  // The extra parentheses keep the commas in the braces from being read as separate macro
  // arguments.
  EXPECT_EQ(run.Counts(), (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(run.Value("KnifeScript.clicked", 1), false) << "the waiting copy is left";
}

TEST(PlayLoop, AThrowThatCutsNothingCostsALifeAndShowsMissed) {
  DataDir data;
  // One operand must be a std::string, as two plain character pointers cannot be added.
  GameRun run = RunGame(data, std::string(kStartWithEmptyContainer) + kMiss +
                                  "get LifeController.indexNow\n"
                                  "get @Vignette.active\n"
                                  "get @Vignette.child.0.text\n"
                                  "wait 1\n"
                                  "get GameManager.GameOver.active\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // indexNow counts the lives lost, starting from 0, so one miss makes it 1.
  EXPECT_EQ(run.Value("LifeController.indexNow"), 1);
  EXPECT_EQ(run.Value("@Vignette.active"), true);
  EXPECT_EQ(run.Value("@Vignette.child.0.text"), "MISSED");
  // The failed box appears 0.5 s after a loss, and the script has waited a full second, so false
  // here means no loss and not merely too early.
  EXPECT_EQ(run.Value("GameManager.GameOver.active"), false) << "lives are left";
}

// The timing of the last miss matters. The knife hits at 0.3 s and the first reads come at 0.45 s,
// only 0.15 s after the loss, so the box is still hidden. Another 0.6 s makes it 0.75 s, past the
// delay of 0.5 s, and the box is up.
TEST(PlayLoop, LosingEveryLifeShowsTheFailedBoxWithTheCoinPriceAndTheVideoButton) {
  DataDir data;
  std::string misses;
  // Each miss takes 0.45 s, longer than the 0.2 s a replacement knife needs, so a new one is
  // waiting at each tap.
  for (int i = 0; i < kLives; ++i) misses += kMiss;
  GameRun run = RunGame(data, std::string(kStartWithEmptyContainer) + misses +
                                  "get LifeController.indexNow\n"
                                  "get TimerController.timeStart\n"
                                  "get GameManager.GameOver.active\n"
                                  "wait 0.6\n"
                                  "get GameManager.GameOver.active\n"
                                  "get GameManager.GameOver.child.1.active\n"
                                  "get GameManager.GameOver.child.4.active\n"
                                  "get GameManager.GameOver.child.4.child.0.text\n"
                                  "get KnifeScript.cantPlay\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // With six lives, the sixth miss brings the count to 6 and ends the level.
  EXPECT_EQ(run.Value("LifeController.indexNow"), kLives);
  EXPECT_EQ(run.Value("TimerController.timeStart"), false) << "the timer stops at the loss";
  EXPECT_EQ(run.Value("GameManager.GameOver.active", 0), false) << "the box waits 0.5 s";
  EXPECT_EQ(run.Value("GameManager.GameOver.active", 1), true);
  // The children are found by their position in the box, so reordering them in the scene breaks
  // these paths.
  EXPECT_EQ(run.Value("GameManager.GameOver.child.1.active"), true);
  EXPECT_EQ(run.Value("GameManager.GameOver.child.4.active"), true);
  EXPECT_EQ(run.Value("GameManager.GameOver.child.4.child.0.text"), "10 COINS?");
  EXPECT_EQ(run.Value("KnifeScript.cantPlay"), false);
}

// The bot wins level 1 within a minute and goes on through the level-complete box.
TEST(Autoplay, TheBotWinsLevelOneFromAFreshDataFolderAndPlaysOn) {
  // Two seeds, each with its own folder, so the win does not depend on one lucky layout and no
  // saved level helps the second run.
  for (int seed : {1, 2}) {
    DataDir data;
    GameRun run = RunGame(data,
                          "wait 60\n"
                          "get prefs.LevCount\n"
                          "get AutoPlayer.taps\n",
                          "--autoplay", seed);
    ASSERT_EQ(run.exitCode, 0) << "seed " << seed << "\n" << run.err;
    // A fresh folder starts at level 1, so 2 means one win was saved. The bot keeps playing for
    // the rest of the 60 s and may get further, so this is a lower limit.
    EXPECT_GE(run.Value("prefs.LevCount").get<int>(), 2) << "seed " << seed;
    // Ten cuts fill the level bar at level 1, one more wins: at least a few throws were made.
    EXPECT_GE(run.Value("AutoPlayer.taps").get<int>(), 3);
  }
}

}  // namespace
}  // namespace pp::e2e
