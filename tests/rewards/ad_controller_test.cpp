// The ads controller: consent and the first load at start, one controller per process, showing
// with its handlers attached once, the network's event texts, blockAds and a video not ready.
#include "rewards/ad_controller.h"

#include "platform/core/world.h"
#include "platform/services/services.h"
#include "platform/ui/text.h"
#include "rewards_fixture.h"
#include "state/modules.h"

namespace pp {
namespace {

using nlohmann::json;

// Adds nothing to the rewards fixture; it only gives these tests their own suite name.
class AdControllerTest : public RewardsTest {};

TEST_F(AdControllerTest, TheFirstControllerGivesConsentInOrderAndLoadsAVideoALaterOneGoesAway) {
  // The second controller comes in through `extra`, which the fixture appends after its own
  // objects. Its `rewardAndroid` of "x" makes it recognisable: had it won, the ad unit checked
  // below would not be "unit-android".
  LaunchRewards(
      {.extra = {{{"name", "SecondAds"},
                  {"components", {{{"type", "AdController"}, {"rewardAndroid", "x"}}}}}}});
  Frames(1);
  const std::vector<json> consent = AdsCalls("SetNetworkConsent");
  // The whole list is compared, so a missing, repeated or reordered consent call fails the test as
  // surely as a wrong value does. network4 and network5 each get two calls, whose order counts
  // too.
  const std::vector<json> expected = {
      {{"network", "network1"}, {"key", "initialise"}, {"value", ""}},
      {{"network", "network1"}, {"key", "userConsent"}, {"value", "true"}},
      {{"network", "network2"}, {"key", "restrictDataCollection"}, {"value", "true"}},
      {{"network", "network3"}, {"key", "gdprConsentMetadata"}, {"value", "true"}},
      {{"network", "network4"}, {"key", "gdpr_consent_available"}, {"value", "true"}},
      {{"network", "network4"}, {"key", "gdpr"}, {"value", "1"}},
      {{"network", "network5"}, {"key", "userConsent"}, {"value", "1"}},
      {{"network", "network5"}, {"key", "subjectToGDPR"}, {"value", "true"}}};
  EXPECT_EQ(consent, expected);
  EXPECT_EQ(AdsCalls("SetNetworkEventHandler").size(), 1u);
  EXPECT_EQ(host->world().FindAll(AdController::StaticType(), true).size(), 1u);
  EXPECT_TRUE(AdController::checkExist);
  EXPECT_EQ(ads().rewardVideoAdId, "unit-android");
  const std::vector<json> loads = AdsCalls("LoadAd");
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0]["adUnitId"], "unit-android");
  EXPECT_TRUE(service().IsLoaded());

  // `checkExist` is static and outlives the host unless it is cleared. The host is destroyed here
  // inside the test so that the cleared flag can be seen directly.
  host.reset();
  EXPECT_FALSE(AdController::checkExist) << "a new process starts with no controller";
}

TEST_F(AdControllerTest, EveryShowKeepsEachHandlerAttachedOnceAndEveryRewardAndCloseLoadsAgain) {
  LaunchRewards();
  ShortVideos();
  for (int shown = 0; shown < 3; ++shown) {
    // Type 1 is the coin reward of 200, so three shown videos make the 600 checked below.
    Modules::typeReward = 1;
    ads().showRewardVideo();
    WatchBreak();
  }
  IRewardedVideoAd& video = service().RewardedVideo();
  // Three shows must not stack handlers. If each show added its own, the size here would be 3 and
  // the later videos would pay more than once.
  EXPECT_EQ(video.OnAdRewarded.size(), 1u);
  EXPECT_EQ(video.OnAdClosed.size(), 1u);
  EXPECT_EQ(video.OnAdFailedToLoad.size(), 1u);
  EXPECT_EQ(Coins(), 600);
  EXPECT_EQ(AdsCalls("LoadAd").size(), 1u + 3 * 2) << "the start, then a reward and a close each";
  EXPECT_EQ(AppEvents(AppEvent::RewardedShown), 3);
  EXPECT_TRUE(Logged("User rewarded with: 1 Reward"));
}

TEST_F(AdControllerTest, WithNoVideoReadyATapOnlyAsksForOneAndTheBoxStays) {
  LaunchRewards({.coins = 5});
  // Taking the current settings and changing one field keeps the others as they were, since
  // `Configure` is handed a complete set.
  AdsSettings s = service().settings();
  s.videoReady = false;
  service().Configure(s);
  service().RewardedVideo().LoadAd({}, "unit-android");  // the loaded video is gone
  Object("coinBox")->SetActive(true);
  // The baseline is read after the explicit `LoadAd` above, so the one extra load expected below
  // can only come from the tap.
  const size_t loads = AdsCalls("LoadAd").size();

  buttons().WatchVideoGetCoin();
  Frames(30);
  EXPECT_FALSE(service().Break().showing);
  EXPECT_TRUE(AdsCalls("Show").empty());
  EXPECT_EQ(AdsCalls("LoadAd").size(), loads + 1);
  EXPECT_EQ(AppEvents(AppEvent::RewardedShown), 1) << "logged whether or not a video is ready";
  EXPECT_EQ(Coins(), 5);
  EXPECT_TRUE(Active("coinBox"));
}

TEST_F(AdControllerTest, BlockedAdsNeitherLoadNorShowNorLog) {
  // Level 4 is the first at which the boost bar shows, so both ways to a video, the coin button
  // and the boost, are tried under the block.
  LaunchRewards({.level = 4, .adController = {{"blockAds", true}}});
  buttons().WatchVideoGetCoin();
  boost().CallWatchAd();
  Frames(10);
  EXPECT_TRUE(AdsCalls("LoadAd").empty());
  EXPECT_TRUE(AdsCalls("IsLoaded").empty());
  EXPECT_FALSE(service().Break().showing);
  EXPECT_EQ(AppEvents(AppEvent::RewardedShown), 0);
}

TEST_F(AdControllerTest, TheNetworkTextsPayOrLoadByWhatTheyContain) {
  struct Case {
    const char* text;
    int paid;
    size_t loads;
  };
  // Texts are matched by what they contain, and an approval wins: the second case holds both
  // REWARDAPPROVEDINFO and HIDDENREWARDED, yet it pays 200 and loads nothing. HIDDENREWARDED alone
  // asks for the next video, and the loaded, failed and clicked texts do neither.
  const Case cases[] = {{"REWARDAPPROVEDINFO", 200, 0},
                        {"onREWARDAPPROVEDINFO:HIDDENREWARDED", 200, 0},
                        {"x_LOADEDREWARDED", 0, 0},
                        {"LOADREWARDEDFAILED", 0, 0},
                        {"ad HIDDENREWARDED", 0, 1},
                        {"CLICKEDREWARDED", 0, 0},
                        {"", 0, 0}};
  LaunchRewards();
  Modules::typeReward = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Coins and loads add up over the cases in one launch, so each case is judged by its
    // difference. The second case starts from 200 coins and ends at 400, for instance.
    const int coins = Coins();
    const size_t loads = AdsCalls("LoadAd").size();
    service().EmitNetworkEvent(c.text);
    Frames(1);
    EXPECT_EQ(Coins() - coins, c.paid);
    EXPECT_EQ(AdsCalls("LoadAd").size() - loads, c.loads);
  }
}

TEST_F(AdControllerTest, TheServiceRewardAndTheNetworkApprovalOfOneVideoPayTwice) {
  LaunchRewards({.coins = 10});
  buttons().WatchVideoGetCoin();
  Frames(10);
  // The approval arrives while the break is still on screen and pays at once, and the video's own
  // reward pays again: 10 + 200 + 200 = 410.
  service().EmitNetworkEvent("REWARDAPPROVEDINFO");
  WatchBreak();
  EXPECT_EQ(Coins(), 410);
  EXPECT_EQ(Object("coinCount")->GetComponent<Text>()->text, "410");
}

TEST_F(AdControllerTest, ALoadFailureIsRetriedAtOnceOnlyOnceAVideoHasBeenShown) {
  LaunchRewards();
  AdsSettings fails = service().settings();
  fails.loadFails = true;
  service().Configure(fails);
  // This is the second recorded load, after the one at start. It fails, and 60 frames later the
  // count is still 2, because the failure handler is attached by the first show.
  service().RewardedVideo().LoadAd({}, "unit-android");
  Frames(60);
  EXPECT_EQ(AdsCalls("LoadAd").size(), 2u) << "no handler before the first show";

  // Default settings let a video load again, which the show below needs. Failures are switched
  // back on only once that show has begun, so the loads that follow the reward and the close are
  // the ones that fail.
  service().Configure({});
  ads().loadRewardVideo();
  ShortVideos();
  ads().showRewardVideo();
  service().Configure(fails);
  WatchBreak();
  const size_t loads = AdsCalls("LoadAd").size();
  Frames(10);
  // With the handler attached, every failed load starts another, at least one a frame, so ten
  // frames add ten loads or more.
  EXPECT_GE(AdsCalls("LoadAd").size(), loads + 10) << "each failure loads again at once";
}

}  // namespace
}  // namespace pp
