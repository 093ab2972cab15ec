// The game manager: start-up on a first and a later launch, background choice, publishing, the
// avatar grid, the level bar, the back key and home button, and the outside-service hooks.
#include "scene/game_manager.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/components/animator.h"
#include "platform/core/class_builder.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/log/log.h"
#include "platform/services/services.h"
#include "platform/store/player_prefs.h"
#include "platform/time/time.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "ranking/avatar_choose.h"
#include "scene/timer_controller.h"
#include "scene_fixture.h"
#include "state/modules.h"
#include "support/app_event_recorder.h"
#include "throwing/knife_script.h"

namespace pp {

// Stands in for the Facebook controller: records the app events logged through it.
namespace {

using nlohmann::json;

// The level bar has two values. `Target` is the manager's own field, which cuts change at once;
// `Shown` is the slider on screen, which follows over the next frames. Several tests below depend
// on the gap between them, and `Settle` closes it.
class GameManagerTest : public SceneTest {
 protected:
  std::string BackgroundName() {
    auto* image = Object("bg")->GetComponent<Image>();
    return image->sprite ? image->sprite->name : "";
  }
  float Shown() { return Object("bar")->GetComponent<Slider>()->value; }
  float Target() { return Field(gm(), "SliderValue").get<float>(); }
  // The object's own flag only, whatever its parents are.
  bool Active(const char* id) { return Object(id)->activeSelf(); }
  bool TimerRunning() { return Field(timer(), "timeStart").get<bool>(); }
  // Frames until the shown bar has caught up with its target.
  void Settle() { Frames(240); }
};

TEST_F(GameManagerTest, FirstLaunchSetsUpTheSavedKeysAndALaterOneKeepsThem) {
  Launch();
  EXPECT_EQ(PlayerPrefs::GetInt("LevCount", 0), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("first", 0), 1);
  // A first run draws one of the five built-in avatars, so only the range is known here. The saved
  // value and the one in `Modules` must agree.
  const int avatar = PlayerPrefs::GetInt("IndexAvatar", 0);
  EXPECT_GE(avatar, 1);
  EXPECT_LE(avatar, 5);
  EXPECT_EQ(Modules::indexAvatar, avatar);
  EXPECT_EQ(Text("level"), "LEVEL 1");
  EXPECT_EQ(Application::targetFrameRate, 60);

  // The previous run reached level 30 and saved a profile.
  PlayerPrefs::SetInt("LevCount", 30);
  PlayerPrefs::SetInt("IndexAvatar", 4);
  PlayerPrefs::SetInt("UseMyImage", 1);
  Frames(1);
  // A different seed, so an avatar drawn anew would not simply repeat the first launch's draw. The
  // saved 4 has to come through unchanged.
  Launch({.seed = 99});
  EXPECT_EQ(Text("level"), "LEVEL 30");
  EXPECT_EQ(PlayerPrefs::GetInt("LevCount", 0), 30);
  EXPECT_EQ(PlayerPrefs::GetInt("IndexAvatar", 0), 4);
  // The editor starts from the saved choice, so a Save without a new pick keeps it.
  EXPECT_EQ(Modules::indexAvatar, 4);
  EXPECT_EQ(Modules::useMyAvatar, 1);
}

TEST_F(GameManagerTest, FirstRunAvatarCoversEveryBuiltInOne) {
  std::set<int> drawn;
  for (uint64_t seed = 1; seed <= 25; ++seed) {
    // Clearing the data directory makes every launch a first run. Otherwise the avatar saved by
    // seed 1 would be kept for all the later seeds.
    std::filesystem::remove_all(dataDir);
    Launch({.seed = seed});
    drawn.insert(Modules::indexAvatar);
    EXPECT_EQ(PlayerPrefs::GetInt("IndexAvatar", 0), Modules::indexAvatar);
  }
  // Equality checks both ends: each of the five avatars is drawn at least once, and nothing
  // outside 1 to 5 ever is.
  EXPECT_EQ(drawn, (std::set<int>{1, 2, 3, 4, 5}));
}

TEST_F(GameManagerTest, BackgroundComesFromTheChristmasListOnlyAtChristmas) {
  const std::set<std::string> christmas{"bg_xmas_cabin", "bg_xmas_night", "bg_xmas_snow"};
  const std::set<std::string> ordinary{"bg_berry_kitchen", "bg_sunset_beach", "bg_tropical_jungle"};
  struct Case {
    std::array<int, 3> date;
    const std::set<std::string>* list;
  };
  // 22 and 24 December take the Christmas list and 28 December does not. 24 July has a Christmas
  // day number in another month, so a check of the day alone would fail here.
  for (const Case& c : {Case{{2024, 12, 24}, &christmas}, Case{{2024, 12, 28}, &ordinary},
                        Case{{2024, 12, 22}, &christmas}, Case{{2024, 7, 24}, &ordinary}}) {
    Launch({.date = c.date});
    EXPECT_TRUE(c.list->count(BackgroundName())) << BackgroundName() << " on " << c.date[2];
    // The list must hold for later draws as well as for the picture chosen at launch.
    for (int i = 0; i < 5; ++i) {
      gm().RandomBackground();
      EXPECT_TRUE(c.list->count(BackgroundName())) << BackgroundName();
    }
  }
}

TEST_F(GameManagerTest, RandomBackgroundAlwaysChangesThePicture) {
  Launch();
  std::set<std::string> seen{BackgroundName()};
  for (int i = 0; i < 40; ++i) {
    const std::string before = BackgroundName();
    gm().RandomBackground();
    // Each draw has to differ from the picture before it. That alone would allow two pictures to
    // alternate, so the set counted at the end asks for all three.
    EXPECT_NE(BackgroundName(), before);
    seen.insert(BackgroundName());
  }
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(GameManagerTest, ABackgroundListOfOneKeepsItsPicture) {
  Launch({.gameManager = {{"listBackground", {"bg_sunset_beach"}}}});
  EXPECT_EQ(BackgroundName(), "bg_sunset_beach");
  // With one picture there is no other to change to, so the call has to return with the same one
  // and not go on looking.
  gm().RandomBackground();
  EXPECT_EQ(BackgroundName(), "bg_sunset_beach");
}

TEST_F(GameManagerTest, PublishesTheSceneContentBeforeOtherComponentsStart) {
  Launch();
  // Read straight after `Launch`, with no frame run by the test in between, so the content has to
  // be published during the launch itself.
  EXPECT_EQ(Modules::boxFailed.get(), Object("failed"));
  EXPECT_EQ(Modules::playWow.get(), Object("wow"));
  ASSERT_EQ(Modules::listFriuts.size(), 1u);
  EXPECT_EQ(Modules::listFriuts[0].get(), Object("fruit"));
  ASSERT_EQ(Modules::listIndexFruits.size(), 1u);
  EXPECT_EQ(Modules::listIndexFruits[0].level, 1);
  EXPECT_FALSE(Modules::barCocktail);
}

TEST_F(GameManagerTest, AvatarGridHoldsOneEntryPerBuiltInAvatarInOrder) {
  Launch();
  Frames(1);
  Transform& grid = Object("avatars")->transform();
  // One inactive child comes first, then the five avatars, so an entry's child index is also its
  // avatar number.
  ASSERT_EQ(grid.childCount(), 6);
  EXPECT_FALSE(grid.GetChild(0)->gameObject()->activeSelf());
  for (int n = 1; n <= 5; ++n) {
    GameObject* entry = grid.GetChild(n)->gameObject();
    EXPECT_TRUE(entry->activeSelf());
    auto* choose = entry->GetComponent<AvatarChoose>();
    ASSERT_NE(choose, nullptr);
    EXPECT_EQ(choose->typeAvatar, TypeAvatar::Choose);
    EXPECT_EQ(choose->indexAvatar, n);
    EXPECT_EQ(entry->GetComponent<Image>()->sprite->name, "avatar_" + std::to_string(n));
  }
}

// One cut of the level bar: the saved level, the speed and fruit factors, and the `step` by which
// the target should rise.
struct BarCase {
  int level;
  int xSpeed;
  int xFruits;
  float step;
};

class LevelBarStepTest : public GameManagerTest, public ::testing::WithParamInterface<BarCase> {};

// The step is 0.1 * xSpeed * xFruits divided by the level, which is held between 1 and 7. Level 12
// with factors 3 and 2 gives 0.6 / 7, about 0.086, and level 0 divides by 1.
TEST_P(LevelBarStepTest, EachCutAddsATenthOverTheCappedLevel) {
  const BarCase c = GetParam();
  Launch();
  // Saved after the launch, so the cut must read the level when it happens. A level remembered
  // from the start would give 0.1 in every row with both factors at 1.
  PlayerPrefs::SetInt("LevCount", c.level);
  Modules::xSpeed = c.xSpeed;
  gm().SliderSet(c.xFruits);
  EXPECT_NEAR(Target(), c.step, 1e-6f);
  // The second cut shows that a cut adds to the target and does not set it.
  gm().SliderSet(c.xFruits);
  EXPECT_NEAR(Target(), 2 * c.step, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelBarStepTest,
                         ::testing::Values(BarCase{1, 1, 1, 0.1f}, BarCase{3, 1, 1, 0.1f / 3},
                                           BarCase{7, 1, 1, 0.1f / 7}, BarCase{12, 1, 1, 0.1f / 7},
                                           BarCase{1, 3, 1, 0.3f}, BarCase{12, 3, 2, 0.6f / 7},
                                           BarCase{0, 1, 1, 0.1f}));

TEST_F(GameManagerTest, LevelOneCompletesOnTheFirstCutAfterTheShownBarIsFull) {
  Launch();
  // Started so that the check at the end can see the finished level stop it.
  timer().CallStart(1);
  int cuts = 0;
  while (!Active("levcomp") && cuts < 30) {
    gm().SliderSet(1);
    ++cuts;
    // 3 s between cuts let the shown bar catch up, because a cut completes the level only when
    // that bar is already full.
    Frames(180);
  }
  // Ten cuts of 0.1 fill the bar. The eleventh finds it full and completes the level without
  // adding, which is why the target is still 1.
  EXPECT_EQ(cuts, 11);
  EXPECT_NEAR(Target(), 1.0f, 1e-5f);
  EXPECT_EQ(Shown(), 1.0f);
  EXPECT_FALSE(TimerRunning());
  // The effect is found by position as the bar's third child, so reordering the bar's children
  // breaks this line.
  auto* effect = Object("bar")->transform().GetChild(2)->gameObject()->GetComponent<Animator>();
  EXPECT_EQ(effect->currentStateName(), "EffectPlay");
}

TEST_F(GameManagerTest, ACompletedLevelLogsTheLevelsEndEvents) {
  AppEventRecorder appEvents;
  Launch();
  // No frame runs between these cuts, so the shown bar is still behind and none of them completes
  // the level. They take the target to about 1.1, past the end of the bar, so the shown value
  // fills it completely while settling.
  for (int i = 0; i < 11; ++i) gm().SliderSet(1);
  Settle();
  EXPECT_TRUE(appEvents.events.empty());
  // The bar is full now, so this cut ends the level and logs the two events, in this order.
  gm().SliderSet(1);
  EXPECT_EQ(appEvents.events, (std::vector<AppEvent>{AppEvent::GameEnd, AppEvent::GameEndLevels}));
}

TEST_F(GameManagerTest, ACutBeforeTheShownBarCatchesUpOnlyAdds) {
  Launch();
  // All twelve cuts fall before the bar has moved, so each one adds 0.1 and the target goes beyond
  // 1 to about 1.2.
  for (int i = 0; i < 12; ++i) gm().SliderSet(1);
  EXPECT_FALSE(Active("levcomp"));
  EXPECT_GT(Target(), 1.1f);
  Settle();
  EXPECT_EQ(Shown(), 1.0f);  // the bar clamps to its range
  const float before = Target();
  gm().SliderSet(1);
  EXPECT_TRUE(Active("levcomp"));
  // The completing cut adds nothing to the target.
  EXPECT_EQ(Target(), before);
}

TEST_F(GameManagerTest, ShownBarFollowsItsTargetSmoothly) {
  Launch();
  gm().SliderSet(5);
  Frames(1);
  // Each frame moves the shown bar this fraction of the way to its target. At 1/60 s the fraction
  // is about 0.167, so the first frame on the way from 0 to 0.5 shows about 0.083.
  const float t = std::clamp(Time::smoothDeltaTime() * 10, 0.0f, 1.0f);
  EXPECT_NEAR(Shown(), 0.5f * t, 1e-5f);
  Settle();
  EXPECT_NEAR(Shown(), 0.5f, 1e-4f);
  gm().SliderLoad();
  Frames(1);
  // The target drops to 0 at once, but the shown bar has to slide down to it like any other
  // change.
  EXPECT_LT(Shown(), 0.5f);
  Settle();
  EXPECT_NEAR(Shown(), 0.0f, 1e-4f);
}

TEST_F(GameManagerTest, GoldBombAndReloadChangeTheTarget) {
  Launch();
  gm().SliderSet(5);
  // Takes away a share of the target, not a fixed amount: 0.5 * (1 - 0.3) = 0.35, where
  // subtracting would give 0.2.
  gm().SliderReduct(0.3f);
  EXPECT_NEAR(Target(), 0.35f, 1e-6f);
  PlayerPrefs::SetInt("LevCount", 8);
  // Empties the bar and writes the label from the level saved just before.
  gm().SliderLoad();
  EXPECT_EQ(Target(), 0.0f);
  EXPECT_EQ(Text("level"), "LEVEL 8");
}

TEST_F(GameManagerTest, ScoreSetWritesTheScoreInDecimal) {
  Launch();
  gm().ScoreCount = 1234;
  gm().ScoreSet();
  EXPECT_EQ(Text("score"), "1234");
}

// The back key: one row of the table per case. Boxes listed in `open` are shown first.
struct BackCase {
  const char* name;
  std::vector<const char*> open;
  // Non-zero stands for a level in play, 0 for the time between levels.
  int playable;
  bool timerRunning;
  std::vector<const char*> openAfter;
  bool timerRunningAfter;
  // Whether the press clicked the failed box's button, seen by the score label changing.
  bool failedButtonClicked;
};

class BackKeyTest : public GameManagerTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackKeyTest, DoesTheFirstThingThatApplies) {
  const BackCase c = GetParam();
  Launch();
  Frames(1);
  knife().Playable = c.playable;
  if (c.timerRunning) timer().CallStart(1);
  for (const char* id : c.open) Object(id)->SetActive(true);
  // A marker: the label does not show 77 until something writes the score out, which the failed
  // box's button does. The label at the end therefore tells whether that button was clicked.
  gm().ScoreCount = 77;
  // The press is queued and handled in the frame that follows, so the results are read only after
  // it.
  host->QueueBack();
  Frames(1);
  // All four boxes are checked in every case, so one that opens or closes unexpectedly fails the
  // test too.
  for (const char* id : {"quit", "exit", "failed", "shop"}) {
    const bool expected = std::find_if(c.openAfter.begin(), c.openAfter.end(), [id](const char* o) {
                            return std::string(o) == id;
                          }) != c.openAfter.end();
    EXPECT_EQ(Active(id), expected) << id;
  }
  EXPECT_EQ(TimerRunning(), c.timerRunningAfter);
  EXPECT_EQ(Text("score") == "77", c.failedButtonClicked);
}

// One press does one thing, and the quit box comes before the exit box: with both open, only quit
// closes. With quit, exit and failed all closed, a level in play gets the exit box and a stopped
// timer, even over an open shop. Between levels the quit box opens, unless the shop is open, and
// then nothing changes.
INSTANTIATE_TEST_SUITE_P(
    Table, BackKeyTest,
    ::testing::Values(
        BackCase{"QuitOpen", {"quit"}, 0, false, {}, false, false},
        BackCase{"QuitBeforeExit", {"quit", "exit"}, 1, false, {"exit"}, false, false},
        BackCase{"ExitOpenResumesTheTimer", {"exit"}, 1, true, {}, true, false},
        BackCase{"FailedOpenClicksItsFourthChild", {"failed"}, 1, false, {"failed"}, false, true},
        BackCase{"NothingOpenDuringALevel", {}, 1, true, {"exit"}, false, false},
        BackCase{"NothingOpenBetweenLevels", {}, 0, false, {"quit"}, false, false},
        BackCase{"ShopOpenBetweenLevels", {"shop"}, 0, false, {"shop"}, false, false},
        BackCase{"ShopOpenDuringALevel", {"shop"}, 1, true, {"shop", "exit"}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, HomeButtonOpensTheExitBoxDuringALevelAndTheQuitBoxOtherwise) {
  Launch();
  Frames(1);
  knife().Playable = 0;
  gm().ButHomeClick();
  EXPECT_TRUE(Active("quit"));
  EXPECT_FALSE(Active("exit"));
  // Closed by hand, so the second half starts with no box open.
  Object("quit")->SetActive(false);
  knife().Playable = 1;
  // The timer must be running for the check below to show that the exit box stops it.
  timer().CallStart(1);
  gm().ButHomeClick();
  EXPECT_TRUE(Active("exit"));
  EXPECT_FALSE(TimerRunning());
}

TEST_F(GameManagerTest, PrivacyButtonOpensTheConfiguredPage) {
  Launch({.settings = {{"privacyPolicyUrl", "https://example.org/privacy"}}});
  std::vector<std::string> opened;
  // Records the address in place of opening a browser.
  Device::SetUrlLauncher([&opened](const std::string& url) { opened.push_back(url); });
  gm().ButPolicyClick();
  // The launcher holds a reference to the local `opened`, so it has to be removed before the test
  // returns.
  Device::SetUrlLauncher(nullptr);
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/privacy"});
}

// Whole calls of one service in the order they were logged, each with its `operation` and `args`.
// A log that cannot be opened gives an empty list.
std::vector<json> ServiceCalls(const std::filesystem::path& dataDir, const std::string& service) {
  std::vector<json> calls;
  std::ifstream in(dataDir / "services.jsonl");
  for (std::string line; std::getline(in, line);) {
    json call = json::parse(line);
    if (call["service"] == service) calls.push_back(call);
  }
  return calls;
}

TEST_F(GameManagerTest, AttributionIsSetUpAndTrackedWithTheConfiguredKey) {
  Launch({.settings = {{"attributionDevKey", "AbCdEfGhIjKlMnOpQrStUv"},
                       {"attributionCallbackObject", "AttributionCallbacks"}}});
  Frames(1);
  gm().GenericTracker("af_StartGame");
  std::vector<std::string> operations;
  for (const json& call : ServiceCalls(dataDir, "attribution"))
    operations.push_back(call["operation"]);
  // The order is part of the check: the device id is fetched first because the next call passes it
  // on as the user id, and the key and app id are set before `Init`. The event sent by the test
  // comes last.
  EXPECT_EQ(operations,
            (std::vector<std::string>{"ServiceDeviceId", "SetCustomerUserId", "SetDeveloperKey",
                                      "SetAppId", "Init", "SendEvent"}));
  const std::vector<json> calls = ServiceCalls(dataDir, "attribution");
  EXPECT_EQ(calls[1]["args"]["id"], calls[0]["args"]["result"]);
  EXPECT_EQ(calls[3]["args"]["appId"], "com.brackenfold.wrenbarrow");
  EXPECT_EQ(calls[4]["args"]["callbackObject"], "AttributionCallbacks");
  EXPECT_EQ(calls[5]["args"]["name"], "af_StartGame");
  // The event carries a single value, its own name under its own name.
  EXPECT_EQ(calls[5]["args"]["values"], (json{{"af_StartGame", "af_StartGame"}}));
  std::ifstream in(dataDir / "services.jsonl");
  // Searches the raw text of the whole log, so the key is found in whatever call, service or field
  // it might have been written to.
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(all.find("AbCdEfGhIjKlMnOpQrStUv"), std::string::npos);
}

TEST_F(GameManagerTest, PushTokenNeverReachesTheLogAndMessagesNameTheirSender) {
  Launch();
  Frames(1);
  std::vector<std::string> lines;
  // Collects every log line from here on. The sink refers to the local `lines`, so it is taken out
  // again before the test ends.
  SetLogSink([&lines](std::string_view line) { lines.emplace_back(line); });
  DesktopPushService* push = host->services().desktop.push;
  ASSERT_NE(push, nullptr);
  push->EmitToken("push", "tok-9f8e7d6c5b4a");
  PushMessage message;
  message.from = "news-team";
  message.title = "Hi";
  push->EmitMessage("push", message);
  Frames(1);
  SetLogSink(nullptr);
  bool tokenLine = false, messageLine = false;
  for (const std::string& line : lines) {
    // Looks for the token without its "tok-" prefix, so a line that logs only the later part of it
    // fails as well.
    EXPECT_EQ(line.find("9f8e7d6c5b4a"), std::string::npos) << line;
    // The arrival of a token still has to be logged. Without this check, a game that logged
    // nothing at all would pass.
    tokenLine |= line.find("token") != std::string::npos;
    // The line must match in full, so the title "Hi" may not be added to it.
    messageLine |= line == "Received a new message from: news-team";
  }
  EXPECT_TRUE(tokenLine);
  EXPECT_TRUE(messageLine);
}

}  // namespace
}  // namespace pp
