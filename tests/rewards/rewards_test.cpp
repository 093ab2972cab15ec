// What a rewarded video pays, the revive, and the loading box after a level end.
#include <string>

#include "economy/button_manager.h"
#include "platform/components/sprite_renderer.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"
#include "rewards/ad_controller.h"
#include "rewards/reward_ops.h"
#include "rewards_fixture.h"
#include "scene/game_manager.h"
#include "scene/life_controller.h"
#include "scene/timer_controller.h"
#include "state/modules.h"
#include "throwing/knife_script.h"

namespace pp {
namespace {

class RewardTest : public RewardsTest {
 protected:
  TimerController& timer() { return *Object("timer")->GetComponent<TimerController>(); }
  LifeController& lives() { return *Object("lives")->GetComponent<LifeController>(); }
  // Reads the button's own flag, not that of its parents, so it tells whether a video is offered
  // and not whether the failed box is open.
  bool VideoOffered() { return Object("video")->activeSelf(); }
  bool KnifeShown() { return KnifeScript::Thrower()->GetComponent<SpriteRenderer>()->enabled(); }
};

TEST_F(RewardTest, FifteenVideoRevivesPerLaunchAndAgainAfterARelaunch) {
  LaunchRewards();
  ShortVideos();
  Tap();
  // Each pass is a full loss and revive, and `countTimeAdAllow` goes up by one each time. After 15
  // passes the allowance is used up.
  for (int revive = 0; revive < 15; ++revive) {
    SCOPED_TRACE(revive);
    LoseLevel();
    ASSERT_TRUE(Active("failed"));
    ASSERT_TRUE(VideoOffered());
    EXPECT_FALSE(KnifeShown());
    buttons().WatchVideo();
    // One frame for the reward and 60 for the second until the close make 61, with the countdown
    // set to 0 by `ShortVideos`.
    EXPECT_EQ(WatchBreak(), 61) << "the reward at the first frame, the close 1 s later";
    EXPECT_FALSE(Active("failed"));
    EXPECT_TRUE(KnifeShown());
    EXPECT_EQ(Modules::countTimeAdAllow, revive + 1);
  }
  EXPECT_EQ(AppEvents(AppEvent::OmcShown), 15);
  // The sixteenth loss still brings up the failed box, only without the video button.
  LoseLevel();
  EXPECT_TRUE(Active("failed"));
  EXPECT_FALSE(VideoOffered());

  LaunchRewards();
  Tap();
  LoseLevel();
  EXPECT_TRUE(VideoOffered());
}

TEST_F(RewardTest, ARevivePaysBackNoLivesAndRunsTheTimerWithAtLeastAFifthOfItsTime) {
  struct Case {
    const char* name;
    bool onTime;  // the timer ran out; else the lives did with `left` seconds on the timer
    float left;
    float restart;
  };
  // The timer restarts with the larger of what was left and a fifth of 150 s, which is 30: 0 and
  // 10 both become 30, while 50 stays 50.
  const Case cases[] = {{"loss on time", true, 0, 30},
                        {"loss on lives, 10 s left", false, 10, 30},
                        {"loss on lives, 50 s left", false, 50, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LaunchRewards();
    ShortVideos();
    Tap();
    ASSERT_EQ(timer().timeMax, 150);
    if (c.onTime) {
      // Leaves 0.05 s and waits 0.1 s, so the loss comes from the timer itself running out.
      SetField(timer(), "timeRun", 0.05f);
      Wait(0.1f);
    } else {
      SetField(timer(), "timeRun", c.left);
      // The timer is stopped before the game is over, so it still holds exactly `left` when the
      // video is watched.
      timer().StopProcess();
      KnifeScript::Thrower()->SetGameOver();
    }
    Wait(0.6f);
    ASSERT_TRUE(Active("failed"));
    // Score and used lives are noted after the loss, because the revive must leave both as the
    // loss left them.
    const int score = gm().ScoreCount;
    const nlohmann::json livesUsed = Field(lives(), "indexNow");
    buttons().WatchVideo();
    Frames(1);  // the reward, paid while the game is paused
    // Checked while the break still pauses the game. Once it has closed, the timer would be
    // counting down and the exact value would be gone.
    EXPECT_FLOAT_EQ(Field(timer(), "timeRun").get<float>(), c.restart);
    EXPECT_TRUE(Field(timer(), "timeStart").get<bool>());
    EXPECT_EQ(gm().ScoreCount, score);
    EXPECT_EQ(Field(lives(), "indexNow"), livesUsed);
    WatchBreak();
  }
}

TEST_F(RewardTest, TheCoinVideoPays200ClosesItsBoxAndLeavesTypeRewardAt1) {
  LaunchRewards({.coins = 30});
  Object("coinBox")->SetActive(true);
  buttons().WatchVideoGetCoin();
  WatchBreak();
  // 30 coins and 200 for the video. The approval sent further down pays another 200, as
  // `typeReward` is still 1, which makes 430.
  EXPECT_EQ(Coins(), 230);
  EXPECT_EQ(Object("coinCount")->GetComponent<Text>()->text, "230");
  EXPECT_FALSE(Active("coinBox"));
  EXPECT_EQ(Modules::typeReward, 1);

  service().EmitNetworkEvent("REWARDAPPROVEDINFO");  // a later reward pays by typeReward then
  Frames(1);
  EXPECT_EQ(Coins(), 430);
  // 7 is not a kind that pays, so the approval leaves the balance at 430.
  Modules::typeReward = 7;
  service().EmitNetworkEvent("REWARDAPPROVEDINFO");
  Frames(1);
  EXPECT_EQ(Coins(), 430);
  // None of these rewards was a revive, so the allowance of 15 is untouched.
  EXPECT_EQ(Modules::countTimeAdAllow, 0);
}

TEST_F(RewardTest, TheLoadingBoxReadsLoadingWithTwoStopsAfterASecondAndClosesAfterTwo) {
  LaunchRewards();
  const auto label = [this] { return Object("loadingLabel")->GetComponent<Text>()->text; };
  RewardOps::CheckShowInterAd();
  EXPECT_TRUE(Active("loadingBox"));
  // At 60 frames a second the second stop is due at frame 60 and the close at frame 120. The
  // checks fall just to either side: 59 and 61 for the label, 118 and 121 for the box.
  Frames(59);
  EXPECT_EQ(label(), "Loading.");
  Frames(2);
  EXPECT_EQ(label(), "Loading..");
  // Called at frame 61. Had it restarted the box's clock, the box would still be open at frame
  // 121.
  RewardOps::CheckShowInterAd();  // a level end while it is open changes nothing on it
  Frames(57);
  EXPECT_TRUE(Active("loadingBox"));
  Frames(3);
  EXPECT_FALSE(Active("loadingBox"));

  // Every later opening starts over from one stop, so its dots move too.
  for (int opening = 2; opening <= 3; ++opening) {
    SCOPED_TRACE(opening);
    RewardOps::CheckShowInterAd();
    Frames(1);
    EXPECT_EQ(label(), "Loading.");
    Frames(57);
    EXPECT_EQ(label(), "Loading.");
    Frames(3);
    EXPECT_EQ(label(), "Loading..");
    Frames(60);
    EXPECT_FALSE(Active("loadingBox"));
  }
}

TEST_F(RewardTest, LevelEndsOpenTheLoadingBoxEachTimeAndLogTheEventOncePerMinuteAfterTheFirst) {
  LaunchRewards();
  RewardOps::CheckShowInterAd();
  EXPECT_EQ(AppEvents(AppEvent::AdShownInterstitial), 0) << "never in the first 60 s";
  // Gets past the first 60 s. The level ends then come at about 61, 64 and 67 s: each opens the
  // box, but only the first logs the event.
  Wait(61);
  int opened = 0;
  for (int end = 0; end < 3; ++end) {
    RewardOps::CheckShowInterAd();
    opened += Active("loadingBox");
    Wait(3);
    EXPECT_FALSE(Active("loadingBox"));
  }
  EXPECT_EQ(opened, 3);
  EXPECT_EQ(AppEvents(AppEvent::AdShownInterstitial), 1);
  // The loop ends at about 70 s, so this brings the clock to about 125 s, more than a minute after
  // the event logged at 61 s.
  Wait(55);
  RewardOps::CheckShowInterAd();
  EXPECT_EQ(AppEvents(AppEvent::AdShownInterstitial), 2);
}

}  // namespace
}  // namespace pp
