// The speed boost offer: the bar from level 4, the boost a video pays, its countdown and end.
#include "platform/components/animator.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/image.h"
#include "rewards/reward_ops.h"
#include "rewards/x_speed_controller.h"
#include "rewards_fixture.h"
#include "state/modules.h"
#include "state/saved_keys.h"

namespace pp {
namespace {

class XSpeedTest : public RewardsTest {
 protected:
  float Fill() { return Object("boostFill")->GetComponent<Image>()->fillAmount; }
  // Seconds of boost left, read from the controller's own field by name.
  float Left() { return Field(boost(), "runProcess").get<float>(); }
  std::string BarState() {
    return Object("boostBar")->GetComponent<Animator>()->currentStateName();
  }
  // The boost counts down only outside the menu intro, and the fixture's animator starts in it.
  // Tests that need the time to run therefore call `Menu(false)` first.
  void Menu(bool intro) {
    Object("menuAnimator")->GetComponent<Animator>()->Play(intro ? "ManiMenuIntro" : "Play");
  }
};

TEST_F(XSpeedTest, TheBarShowsFromLevelFourAndWithTheAdvanceThatReachesIt) {
  for (int level : {1, 3, 4, 30}) {
    SCOPED_TRACE(level);
    LaunchRewards({.level = level});
    EXPECT_EQ(Active("boostBar"), level > 3);
  }
  LaunchRewards({.level = 3});
  // Changes the saved level without a new launch, as an advance from 3 to 4 does, so the check has
  // to read the saved value again.
  PlayerPrefs::SetInt(SavedKeys::kLevCount, 4);
  RewardOps::CheckShowXSpeed();
  EXPECT_TRUE(Active("boostBar"));
}

TEST_F(XSpeedTest, ABoostTriplesForItsTimeStandsStillInTheMenuIntroAndEndsAtExactlyZero) {
  LaunchRewards({.level = 4});
  Menu(false);
  boost().CallWatchAd();
  EXPECT_EQ(Modules::typeReward, 2);
  WatchBreak();
  EXPECT_EQ(Modules::xSpeed, 3);
  // Still the full 120 s after the break has closed, since the countdown stands still while the
  // video pauses the game.
  EXPECT_FLOAT_EQ(Left(), 120);
  EXPECT_EQ(Fill(), 1.0f);
  EXPECT_EQ(BarState(), "Bar3XProcessShow");

  Wait(30);
  // 30 of 120 s are used, so 90 / 120 = 0.75 of the bar is left.
  EXPECT_NEAR(Fill(), 0.75f, 1e-3);
  Menu(true);
  Wait(10);
  EXPECT_NEAR(Fill(), 0.75f, 1e-3) << "time in the menu intro does not count";
  Menu(false);

  // A boost video would set this to 2, so a value of 1 that survives the tap shows that the tap
  // was ignored altogether.
  Modules::typeReward = 1;
  const size_t shows = AdsCalls("Show").size();
  boost().CallWatchAd();
  Frames(2);
  EXPECT_EQ(AdsCalls("Show").size(), shows) << "a tap during a boost starts no video";
  EXPECT_EQ(Modules::typeReward, 1);

  // 0.01 s is less than one frame of about 0.0167 s, so the next frame overshoots the end. The
  // time left must then be exactly 0, not slightly negative.
  SetField(boost(), "runProcess", 0.01f);
  Frames(1);
  EXPECT_EQ(Left(), 0.0f);
  EXPECT_EQ(Fill(), 0.0f);
  EXPECT_EQ(Modules::xSpeed, 1);
  EXPECT_FALSE(Field(boost(), "startRun").get<bool>());
  EXPECT_EQ(BarState(), "Bar3XProcessHide");
}

TEST_F(XSpeedTest, ARewardDuringABoostRestartsItAtFullTime) {
  LaunchRewards({.level = 4});
  Menu(false);
  boost().CallStart();
  Wait(30);
  boost().CallStart();
  // 90 s were left. The second start sets 120 and does not add up to 210.
  EXPECT_FLOAT_EQ(Left(), 120);
  EXPECT_EQ(Fill(), 1.0f);
  EXPECT_EQ(Modules::xSpeed, 3);
}

TEST_F(XSpeedTest, TheBoostWaitsWhileAVideoBreakPausesTheGame) {
  LaunchRewards({.level = 4});
  Menu(false);
  boost().CallStart();
  Wait(12);
  const float left = Left();
  // Makes this a coin video. With type 2 its reward would restart the boost and hide whether the
  // time stood still.
  Modules::typeReward = 1;
  ads().showRewardVideo();
  Frames(200);
  EXPECT_EQ(Left(), left);
  WatchBreak();
  Wait(12);
  // 12 s before and 12 s after the break are 24 of 120, which leaves 0.8; the break itself costs
  // nothing.
  EXPECT_NEAR(Fill(), 0.8f, 1e-3);
}

}  // namespace
}  // namespace pp
