/*
 * Builds the scene the reward tests play in and gives them short ways to drive and observe it.
 * `LaunchRewards` turns its options into scene JSON through `Objects`, launches the play fixture
 * with that, writes the coin balance and runs one frame; the accessors work only after it. Results
 * are read from what the game leaves behind: saved prefs, object states, recorded app events and
 * the service log file. Pause state is static and is reset after each test.
 */
#include "rewards_fixture.h"

#include <fstream>
#include <map>

#include "economy/button_manager.h"
#include "platform/core/class_builder.h"
#include "platform/core/world.h"
#include "platform/services/services.h"
#include "platform/store/player_prefs.h"
#include "platform/time/game_pause.h"
#include "rewards/ad_controller.h"
#include "rewards/x_speed_controller.h"
#include "state/modules.h"
#include "state/saved_keys.h"
#include "throwing/knife_script.h"

namespace pp {

namespace {

using nlohmann::json;

// Scene JSON for an object holding one empty Text, which tests and other components find by `id`.
json Labelled(const char* name, const char* id) {
  return {{"name", name}, {"id", id}, {"components", {{{"type", "Text"}}}}};
}

// Components here refer to objects as "#id", so an id and its references have to change together.
// "#adBreak" in the Close button, for example, must match the id of the AdBreak object further
// down.
json Objects(const RewardsOptions& o) {
  json ad = {
      {"type", "AdController"}, {"rewardAndroid", "unit-android"}, {"rewardIOS", "unit-ios"}};
  // A merge patch overwrites or adds just the fields it names. {"blockAds": true} keeps both ad
  // unit ids and adds the flag, while a null value would remove a field.
  ad.merge_patch(o.adController);
  // The card that a video break shows. Its Close object starts inactive, and a click on it calls
  // `Close` on the AdBreakCard of the AdBreak object.
  json card = content::Box(
      "Card", "breakCard",
      {{{"name", "Picture"}, {"id", "breakPicture"}, {"components", {{{"type", "Image"}}}}},
       Labelled("Caption", "breakCaption"),
       Labelled("Countdown", "breakCountdown"),
       {{"name", "Bar"}, {"id", "breakBar"}, {"components", {{{"type", "Image"}}}}},
       Labelled("Skip", "breakSkip"),
       {{"name", "Close"},
        {"id", "breakClose"},
        {"active", false},
        {"position", {0, -3, 0}},
        {"components",
         {{{"type", "Button"},
           {"size", {2, 1}},
           {"onClick",
            {{{"target", "#adBreak"}, {"component", "AdBreakCard"}, {"method", "Close"}}}}}}}}});
  json objects = {
      {{"name", "AdController"}, {"id", "adController"}, {"components", {ad}}},
      {{"name", "CoinCounter"},
       {"components", {{{"type", "CoinScript"}, {"countText", "#coinCount"}}}},
       {"children", {Labelled("Count", "coinCount")}}},
      content::Box("BoxShowVideo", "coinBox"),
      content::Box("ExitMen", "exit"),
      {{"name", "InterPopupBox"},
       {"id", "loadingBox"},
       {"active", false},
       {"children",
        {{{"name", "Label"},
          {"id", "loadingLabel"},
          {"components",
           {{{"type", "Text"}, {"text", "Loading."}},
            {{"type", "TextLoading"}, {"containBox", "#loadingBox"}}}}}}}},
      {{"name", "MenuAnimator"},
       {"id", "menuAnimator"},
       {"components", {{{"type", "Animator"}, {"controller", "test_menu_camera"}}}}},
      {{"name", "BarXSpeed"},
       {"id", "boostBar"},
       {"active", false},
       {"components",
        {{{"type", "Animator"}, {"controller", "test_boost_bar"}},
         {{"type", "XSpeedController"}, {"process", "#boostFill"}, {"myAni", "#menuAnimator"}}}},
       {"children",
        {{{"name", "Fill"},
          {"id", "boostFill"},
          {"components", {{{"type", "Image"}, {"fillMethod", 1}}}}}}}},
      {{"name", "MenuSounds"},
       {"components", {{{"type", "AudioSource"}, {"clip", "button"}}}},
       {"children",
        {{{"name", "Row"},
          {"children",
           {{{"name", "VideoButton"},
             {"id", "videoButton"},
             {"components", {{{"type", "ButtonManager"}}}}}}}}}}},
      {{"name", "AdBreak"},
       {"id", "adBreak"},
       {"components",
        {{{"type", "Canvas"}, {"sortingOrder", 50}},
         {{"type", "AdBreakCard"},
          {"card", "#breakCard"},
          {"picture", "#breakPicture"},
          {"caption", "#breakCaption"},
          {"countdown", "#breakCountdown"},
          {"countdownBar", "#breakBar"},
          {"skipHint", "#breakSkip"},
          {"closeButton", "#breakClose"}}}},
       {"children", {card}}}};
  // Extra objects go last, after the fixture's own AdController, so a second controller given here
  // follows it in the scene.
  for (const json& e : o.extra) objects.push_back(e);
  return objects;
}

}  // namespace

void RewardsTest::TearDown() {
  PlayTest::TearDown();
  // The pause is static, so a test that ended during a video break would otherwise hand a paused
  // game to the next one.
  GamePause::Reset();
}

void RewardsTest::LaunchRewards(const RewardsOptions& options) {
  PlayOptions o;
  o.level = options.level;
  // Ties the game manager's fields to the boxes that `Objects` creates, by the same ids.
  o.gameManager = {{"boxShowVideo", "#coinBox"},
                   {"interPopupBox", "#loadingBox"},
                   {"barXSpeed", "#boostBar"},
                   {"ExitMen", "#exit"}};
  o.extra = Objects(options);
  Launch(o);
  // Written after `Launch` and before the first frame, so whatever runs in that frame sees this
  // balance. It is written even when it is 0, so a second launch within a test does not keep the
  // coins of the first.
  PlayerPrefs::SetInt(SavedKeys::kCoins, options.coins);
  Frames(1);
}

// The accessors below dereference what they find without a check, so they may be called only once
// `LaunchRewards` has built the scene.
AdController& RewardsTest::ads() const {
  return *host->world().FindObjectOfType<AdController>();
}
DesktopAdsService& RewardsTest::service() const {
  return *host->services().desktop.ads;
}
XSpeedController& RewardsTest::boost() const {
  return *Object("boostBar")->GetComponent<XSpeedController>();
}
ButtonManager& RewardsTest::buttons() const {
  return *Object("videoButton")->GetComponent<ButtonManager>();
}

void RewardsTest::ShortVideos() {
  AdsSettings s = service().settings();
  s.videoSeconds = 0;
  service().Configure(s);
}

int RewardsTest::WatchBreak() {
  int frames = 0;
  // Returns 0 if no break is showing. The limit of 20 * 60 = 1200 frames, 20 s at 60 frames a
  // second, keeps a break that never closes from hanging the test; the result is then 1200.
  while (service().Break().showing && frames < 20 * 60) {
    host->Frame();
    ++frames;
  }
  return frames;
}

int RewardsTest::AppEvents(AppEvent event) const {
  return appEvents_.Count(event);
}

// Reads the log file afresh on each call, one JSON object per line, and keeps the order in which
// the calls were written. Counts therefore grow during a test, and callers compare against an
// earlier count. If the file cannot be opened the result is empty.
std::vector<nlohmann::json> RewardsTest::AdsCalls(const std::string& operation) const {
  std::vector<json> calls;
  std::ifstream in(dataDir / "services.jsonl");
  for (std::string line; std::getline(in, line);) {
    json call = json::parse(line);
    if (call["service"] == "ads" && call["operation"] == operation) calls.push_back(call["args"]);
  }
  return calls;
}

int RewardsTest::Coins() const {
  // The saved balance, not the number on the counter, so a test of the label has to read
  // `coinCount` itself.
  return PlayerPrefs::GetInt(SavedKeys::kCoins, 0);
}

void RewardsTest::LoseLevel() {
  KnifeScript::Thrower()->SetGameOver();
  // The failed box comes up with a delay after the game is over, and 0.6 s is enough for it.
  Wait(0.6f);
}

bool RewardsTest::Active(const std::string& id) const {
  GameObject* o = Object(id);
  // Takes the parents into account: an object that is switched on under an inactive parent counts
  // as inactive. A null from `Object` gives false.
  return o && o->activeInHierarchy();
}

}  // namespace pp
