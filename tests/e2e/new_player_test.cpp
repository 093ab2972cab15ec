// A new player's first minutes through the game binary: the scripted new player of
// --autoplay=novice, the first-run hint and the name prompt.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game_run.h"

namespace pp::e2e {
namespace {

// Samples the taps every tenth of a second over `seconds` of play from the start of a level.
std::string TapSamples(int seconds) {
  // Sample i, counting from 0, is taken 0.1 * (i + 1) s after the two opening frames. For 12
  // seconds that makes 120 pairs of readings, and a caller must not ask Value for more, as a
  // missing reading counts as a failure.
  std::string script = "frames 2\n";
  for (int i = 0; i < seconds * 10; ++i)
    script += "wait 0.1\nget NovicePlayer.taps\nget NovicePlayer.presses\n";
  return script;
}

TEST(NovicePlayer, TapsEvery0Point8SecondsGiveOrTake0Point3WithoutAiming) {
  // Level 9 lasts: the intervals are measured in play, before any box is up.
  DataDir data;
  // The level is set before the two opening frames of TapSamples, and the novice's own first tap
  // starts play.
  GameRun run = RunGame(data, "set prefs.LevCount 9\n" + TapSamples(12), "--autoplay=novice");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<double> tapTimes;
  // The bound is the 12 s asked for above times ten samples a second. Sampling stops at the first
  // press of a button, since from then on a box is up and the taps no longer show the pace of
  // play.
  for (int i = 0; i < 120; ++i) {
    if (run.Value("NovicePlayer.presses", i).get<int>() > 0) break;
    // The counter is cumulative, so each tap is dated by the first sample that shows it: a rise
    // from 3 to 4 at i = 24 is recorded at 2.5 s. Taps that fall within one sample get the same
    // time.
    const int taps = run.Value("NovicePlayer.taps", i).get<int>();
    while (static_cast<int>(tapTimes.size()) < taps) tapTimes.push_back(0.1 * (i + 1));
  }
  ASSERT_GE(tapTimes.size(), 8u) << "the first tap starts the level, then the pace";
  double sum = 0, shortest = 10, longest = 0;
  // Starts at the gap between the second and third taps. The first tap only starts the level, so
  // the gap after it is not part of the pace.
  for (size_t i = 2; i < tapTimes.size(); ++i) {
    const double gap = tapTimes[i] - tapTimes[i - 1];
    sum += gap;
    shortest = std::min(shortest, gap);
    longest = std::max(longest, gap);
  }
  // Sampled every 0.1 s: each gap is known to a tenth either way.
  EXPECT_GE(shortest, 0.5 - 0.11);
  // The limits are 0.8 - 0.3 = 0.5 and 0.8 + 0.3 = 1.1, each widened by one sample and a little
  // slack.
  EXPECT_LE(longest, 1.1 + 0.11);
  // The jitter allows a spread of 1.1 - 0.5 = 0.6, and the sampling error can count twice here,
  // once for each of the two gaps.
  EXPECT_LT(longest - shortest, 0.61 + 0.22) << "the gaps vary, within the jitter";
  EXPECT_GT(longest - shortest, 0.1) << "a steady metronome is not a person";
  // Two fewer gaps than taps were summed, as the loop began at index 2. The earlier demand for 8
  // taps keeps the divisor at 6 or more.
  EXPECT_NEAR(sum / static_cast<double>(tapTimes.size() - 2), 0.8, 0.15);
}

TEST(NovicePlayer, WinsLevelOneWithoutAReviveAndGoesOnThroughTheBoxes) {
  // Looks twice a second whether the failed box is up, until level 1 is won.
  std::string script;
  // 180 looks half a second apart cover 90 s. The loop that reads them back must use the same
  // number.
  for (int i = 0; i < 180; ++i)
    script += "wait 0.5\nget GameManager.GameOver.active\nget prefs.LevCount\n";
  script += "get NovicePlayer.presses\ncount AutoPlayer\n";
  // Several seeds, because the novice taps at random intervals and one lucky run would prove
  // little.
  for (int seed : {1, 2, 3}) {
    SCOPED_TRACE(seed);
    DataDir data;
    GameRun run = RunGame(data, script, "--autoplay=novice", seed);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    int won = -1;
    // Stops at the first sample in which the level count has reached 2 and keeps its index. That
    // sample's failed-box reading is still checked; later ones belong to further levels, where
    // failing is allowed.
    for (int i = 0; i < 180 && won < 0; ++i) {
      if (run.Value("prefs.LevCount", i).get<int>() >= 2) won = i;
      EXPECT_EQ(run.Value("GameManager.GameOver.active", i), false) << "failed at " << i * 0.5;
    }
    ASSERT_GE(won, 0) << "level 1 not won in 90 s";
    EXPECT_GE(run.Value("NovicePlayer.presses").get<int>(), 1) << "through the level-end box";
    // --autoplay=novice must bring in the novice alone, so no AutoPlayer may exist.
    EXPECT_EQ(run.Counts(), std::vector<int>{0}) << "the bot does not play beside it";
  }
}

TEST(NovicePlayer, TheSameSeedPlaysTheSameGameAndAnotherSeedTapsAtOtherTimes) {
  const std::string script =
      "wait 20\n"
      "get NovicePlayer.taps\n"
      "get GameManager.ScoreCount\n";
  DataDir data;
  // Removes what the game saved, so each run starts as a new player and only the seed differs. The
  // folder around it stays, because RunGame writes its script and output there.
  const auto fresh = [&] { std::filesystem::remove_all(data.path() / "data"); };
  GameRun first = RunGame(data, script, "--autoplay=novice", 5);
  fresh();
  GameRun again = RunGame(data, script, "--autoplay=novice", 5);
  fresh();
  GameRun other = RunGame(data, script, "--autoplay=novice", 6);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  // Compares every line the runs printed, so both the taps and the score must agree.
  EXPECT_EQ(first.lines, again.lines);
  EXPECT_NE(first.lines, other.lines);
}

TEST(NovicePlayer, PlainAutoplayIsStillTheBotAndAnUnknownPlayerIsRefused) {
  DataDir data;
  GameRun bot = RunGame(data, "count AutoPlayer\ncount NovicePlayer\n", "--autoplay");
  ASSERT_EQ(bot.exitCode, 0) << bot.err;
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  // The counts follow the script: one AutoPlayer, no NovicePlayer.
  EXPECT_EQ(bot.Counts(), (std::vector<int>{1, 0}));
  GameRun wrong = RunGame(data, "frames 1\n", "--autoplay=expert");
  EXPECT_NE(wrong.exitCode, 0);
  // The error output must name the option, so that a failure for some other reason does not pass
  // as the refusal.
  EXPECT_NE(wrong.err.find("--autoplay"), std::string::npos) << wrong.err;
}

// What a new player sees until three fruits are cut, and never again.
TEST(FirstRunHint, ShowsUntilThreeFruitsAreCutWithoutHoldingUpPlayAndNeverAgain) {
  // Both launches use this folder on purpose: HintDone saved by the first is what keeps the hint
  // away in the second.
  DataDir data;
  GameRun first = RunGame(data,
                          "frames 2\n"
                          "get @FirstRunHint.child.Panel.active\n"
                          "get @FirstRunHint.child.Panel.child.Text.text\n"
                          "wait 2\n"
                          "get TimerController.timeRun\n"
                          "tap\n"
                          "frames 2\n"
                          "get KnifeScript.clicked\n"
                          "wait 60\n"
                          "get FirstRunHint.cuts\n"
                          "get prefs.HintDone\n"
                          "get FirstRunHint.active\n",
                          "--autoplay=novice");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.Value("@FirstRunHint.child.Panel.active"), true) << "up while the level runs";
  const std::string text =
      first.Value("@FirstRunHint.child.Panel.child.Text.text").get<std::string>();
  // Looks for key words only, so the sentence around them can change without breaking the test.
  for (const char* part : {"TAP", "FRUIT", "BOMBS", "rim", "level bar"})
    EXPECT_NE(text.find(part), std::string::npos) << part;
  // 150 is a level's full time; anything less after the 2 s wait shows that the hint does not hold
  // the clock.
  EXPECT_LT(first.Value("TimerController.timeRun").get<double>(), 150) << "the timer runs";
  EXPECT_EQ(first.Value("KnifeScript.clicked"), true) << "a tap under the hint throws";
  EXPECT_EQ(first.Value("FirstRunHint.cuts"), 3);
  EXPECT_EQ(first.Value("prefs.HintDone"), 1);
  EXPECT_EQ(first.Value("FirstRunHint.active"), false) << "gone once learnt";

  // Runs without the novice, so nothing but the saved setting can account for the missing hint.
  GameRun later = RunGame(data, "frames 2\nget FirstRunHint.active\n", "", 2);
  ASSERT_EQ(later.exitCode, 0) << later.err;
  EXPECT_EQ(later.Value("FirstRunHint.active"), false) << "a later launch shows no hint";
}

// Up only in play, so it never covers the title's buttons; its close button ends it for good.
TEST(FirstRunHint, ItsPanelIsUpOnlyInPlayAndItsCloseButtonDismissesItForGood) {
  // No fruit is counted here: the close button alone must set HintDone, and the second launch on
  // the same folder shows that it was saved.
  DataDir data;
  GameRun first = RunGame(data,
                          "frames 2\n"
                          "get @FirstRunHint.child.Panel.active\n"
                          "tap\n"
                          "frames 2\n"
                          "click FirstRunHint.Dismiss\n"
                          "frames 1\n"
                          "get FirstRunHint.active\n"
                          "get prefs.HintDone\n");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.Value("@FirstRunHint.child.Panel.active"), false) << "not over the title";
  EXPECT_EQ(first.Value("FirstRunHint.active"), false);
  EXPECT_EQ(first.Value("prefs.HintDone"), 1);
  GameRun later = RunGame(data, "frames 2\nget FirstRunHint.active\n", "", 2);
  ASSERT_EQ(later.exitCode, 0) << later.err;
  EXPECT_EQ(later.Value("FirstRunHint.active"), false);
}

// The leaderboard's first opening asks a player still named NoName for a name.
TEST(NamePrompt, TheFirstOpeningAsksAndTheTypedNameKeepsTheServersRules) {
  struct Case {
    const char* typed;
    // The cases cover a name kept as typed, outer spaces trimmed, ';' dropped, 20 letters cut to
    // the first 16 (A to P), and a name with nothing left to store.
    const char* stored;  // nullptr: nothing stored, the default name stays
  };
  // Typed as the driver quotes it; the server drops ';', the font has no Chinese glyphs.
  for (const Case& c : {Case{"Zoë", "Zoë"}, Case{"\"  Ann  \"", "Ann"}, Case{"Ab;cDe", "AbcDe"},
                        Case{"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP"}, Case{"李雷", nullptr}}) {
    SCOPED_TRACE(c.typed);
    DataDir data;
    // The typed text goes in unchanged as the rest of the "set" line, so a name with outer spaces
    // needs its own quotes.
    GameRun run = RunGame(data, std::string("frames 2\n"
                                            "click LeadBoard.CallStart\n"
                                            "frames 1\n"
                                            "get @NamePrompt.active\n"
                                            "set NamePrompt.nameInput.text ") +
                                    c.typed +
                                    "\n"
                                    "frames 1\n"
                                    "click NamePrompt.ButtonOkClick\n"
                                    "frames 1\n"
                                    "get prefs.yourName\n"
                                    "get prefs.NameAsked\n"
                                    "get @LeadBoard.active\n"
                                    "get LeadBoard.myName.text\n"
                                    "get NamePrompt.active\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.Value("@NamePrompt.active"), true);
    // Value also returns null when the script never read the expression, but it records a failure
    // then, so the null check cannot hide a missing reading.
    if (c.stored)
      EXPECT_EQ(run.Value("prefs.yourName"), c.stored);
    else
      EXPECT_TRUE(run.Value("prefs.yourName").is_null());
    // Set even when the typed name was rejected: having been asked counts, not having a name.
    EXPECT_EQ(run.Value("prefs.NameAsked"), 1);
    EXPECT_EQ(run.Value("@LeadBoard.active"), true) << "the board opens once answered";
    EXPECT_EQ(run.Value("LeadBoard.myName.text"), c.stored ? c.stored : "NoName");
    EXPECT_EQ(run.Value("NamePrompt.active"), false);
  }
}

TEST(NamePrompt, SkipOrTheBackKeyKeepsTheDefaultAndItIsNeverAskedAgain) {
  // Both answers must come to the same end: the prompt gone, the board still open and no name
  // saved.
  for (const char* answer : {"click NamePrompt.ButtonSkipClick\n", "back\n"}) {
    SCOPED_TRACE(answer);
    DataDir data;
    // The board is opened twice in one run. The readings before ButtonCloseClick show the result
    // of the answer, and the last one shows that the second opening does not ask again.
    GameRun run = RunGame(data, std::string("frames 2\n"
                                            "click LeadBoard.CallStart\n"
                                            "frames 1\n") +
                                    answer +
                                    "frames 1\n"
                                    "get prefs.yourName\n"
                                    "get LeadBoard.myName.text\n"
                                    "get @LeadBoard.active\n"
                                    "call LeadBoard.ButtonCloseClick\n"
                                    "click LeadBoard.CallStart\n"
                                    "frames 1\n"
                                    "get NamePrompt.active\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.Value("prefs.yourName").is_null()) << "nothing stored: the default stays";
    EXPECT_EQ(run.Value("LeadBoard.myName.text", 0), "NoName");
    EXPECT_EQ(run.Value("@LeadBoard.active"), true) << "the back key skips, the board stays";
    EXPECT_EQ(run.Value("NamePrompt.active"), false) << "asked once only";
  }
}

// The first run shows that a stored name is enough to skip the prompt. The second starts with no
// name and never opens the board by script, so the question must come from the win.
TEST(NamePrompt, APlayerWithANameIsNotAskedAndTheFirstLevelWinAsksANewPlayer) {
  DataDir named;
  GameRun ann = RunGame(named,
                        "set prefs.yourName Ann\n"
                        "click LeadBoard.CallStart\n"
                        "frames 1\n"
                        "get NamePrompt.active\n"
                        "get @LeadBoard.active\n");
  ASSERT_EQ(ann.exitCode, 0) << ann.err;
  EXPECT_EQ(ann.Value("NamePrompt.active"), false);
  EXPECT_EQ(ann.Value("@LeadBoard.active"), true);

  // The bot wins level 1; the score post after it brings up the prompt, which the bot skips.
  DataDir fresh;
  // Constructing the second DataDir emptied the folder both objects share, so the name stored by
  // the first run is gone.
  GameRun bot = RunGame(fresh,
                        "wait 60\n"
                        "get prefs.LevCount\n"
                        "get prefs.NameAsked\n",
                        "--autoplay");
  ASSERT_EQ(bot.exitCode, 0) << bot.err;
  // At least 2, not exactly 2, because the bot may win more levels within the 60 s.
  EXPECT_GE(bot.Value("prefs.LevCount").get<int>(), 2);
  EXPECT_EQ(bot.Value("prefs.NameAsked"), 1);
}

}  // namespace
}  // namespace pp::e2e
