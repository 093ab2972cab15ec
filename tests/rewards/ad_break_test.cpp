// The video break on the desktop: a card over the game with a countdown, the game behind it
// paused, the back key closing it early without reward.
#include "economy/button_manager.h"
#include "platform/components/audio_source.h"
#include "platform/core/input.h"
#include "platform/core/world.h"
#include "platform/time/game_pause.h"
#include "platform/time/time.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "rewards/ad_break_card.h"
#include "rewards_fixture.h"
#include "scene/game_manager.h"
#include "scene/timer_controller.h"
#include "throwing/knife_script.h"

namespace pp {
namespace {

// The card's countdown runs while game time stands still, so these tests step by frames, 60 to the
// second, and compare the game's values before and after.
class AdBreakTest : public RewardsTest {
 protected:
  // A level in play, with its wheel turning and a looping sound playing.
  void StartLevel() {
    // The JSON library reads a list of pairs that each start with a string as an object, and other
    // lists as arrays. The extra outer braces here therefore make an array of one object, which is
    // what `extra` needs.
    LaunchRewards({.coins = 50,
                   .extra = {{{"name", "Music"},
                              {"id", "music"},
                              {"components",
                               {{{"type", "AudioSource"},
                                 {"clip", "warning"},
                                 {"loop", true},
                                 {"playOnAwake", true}}}}}}});
    Tap();
    Wait(1);
  }
  std::string Countdown() { return Object("breakCountdown")->GetComponent<Text>()->text; }
  float TimeLeft() {
    // timeRun falls as the level runs, so an unchanged value means a stopped timer.
    return Field(*Object("timer")->GetComponent<TimerController>(), "timeRun").get<float>();
  }
  float WheelAngle() { return gm().activeFruitCont->transform().eulerAngles().z; }
  // Only usable after StartLevel, which adds the object; there is no null check.
  AudioSource& Music() { return *Object("music")->GetComponent<AudioSource>(); }
};

TEST_F(AdBreakTest, TheCardCountsDownOverAGameThatStandsStillAndTakesEveryTap) {
  StartLevel();
  ASSERT_TRUE(Music().isPlaying());
  buttons().WatchVideoGetCoin();
  Frames(1);
  EXPECT_TRUE(Active("breakCard"));
  EXPECT_EQ(Countdown(), "REWARD IN 5");
  EXPECT_TRUE(Active("breakSkip"));
  EXPECT_FALSE(Active("breakClose"));
  // Taken after the frame that brought the card up, so the comparisons below can ask for exact
  // equality: a single game update in between would break them.
  const double time = Time::timeAsDouble();
  const float timeLeft = TimeLeft(), angle = WheelAngle();
  const int soundAt = Music().timeSamples();
  const size_t knives = Knives().size();

  // With the frame above this makes 150 frames, 2.5 of the 5 seconds: the bar stands at half and
  // the 2.5 s left are shown rounded up to 3.
  Frames(149);
  EXPECT_EQ(Countdown(), "REWARD IN 3");
  EXPECT_NEAR(Object("breakBar")->GetComponent<Image>()->fillAmount, 0.5f, 0.01f);
  // Each tap runs one frame, which takes the count to 153.
  for (int i = 0; i < 3; ++i) {
    Tap();
    EXPECT_TRUE(EventSystem::tapLandedOnUi());
  }
  EXPECT_EQ(Time::timeAsDouble(), time);
  EXPECT_EQ(TimeLeft(), timeLeft);
  EXPECT_EQ(WheelAngle(), angle);
  EXPECT_TRUE(Music().isPaused());
  EXPECT_EQ(Music().timeSamples(), soundAt);
  EXPECT_EQ(Knives().size(), knives);
  EXPECT_FALSE(Field(*KnifeScript::Thrower(), "clicked").get<bool>()) << "a tap threw";
  EXPECT_EQ(Coins(), 50);

  Frames(147);  // 300 frames: 5 s
  // The 200 coins are paid when the countdown ends, while the card is still up; the skip hint then
  // gives way to the close button.
  EXPECT_EQ(Coins(), 250);
  EXPECT_EQ(Countdown(), "THANKS FOR WATCHING!");
  EXPECT_FALSE(Active("breakSkip"));
  ASSERT_TRUE(Active("breakClose"));
  // Goes through the button's onClick binding in the scene, so the link from the button to the
  // card is tested as well.
  ASSERT_TRUE(UiSystem::Current()->ClickButton(*Object("breakClose")->GetComponent<Button>()));
  Frames(1);
  EXPECT_FALSE(Active("breakCard"));
  EXPECT_FALSE(GamePause::IsPaused());
  // Half a second is enough for each value that was frozen to move again.
  Frames(30);
  EXPECT_GT(Time::timeAsDouble(), time);
  EXPECT_LT(TimeLeft(), timeLeft);
  EXPECT_TRUE(Music().isPlaying());
  EXPECT_GT(Music().timeSamples(), soundAt) << "the sound goes on from where it was";
}

TEST_F(AdBreakTest, TheBackKeyDuringTheCountdownClosesItWithoutRewardAndReachesNothingElse) {
  StartLevel();
  buttons().WatchVideoGetCoin();
  // About 1.7 s into the 5 s countdown, so the close counts as early.
  Frames(100);
  host->QueueBack();
  Frames(1);
  EXPECT_FALSE(Active("breakCard"));
  EXPECT_FALSE(GamePause::IsPaused());
  EXPECT_FALSE(Active("exit")) << "the back key also opened the exit box";
  // Runs well past the 300 frames a full countdown takes, so a reward that was merely delayed
  // would show up here.
  Frames(400);
  EXPECT_EQ(Coins(), 50);
  // Asserted rather than expected, because the next line indexes the first element.
  ASSERT_EQ(AdsCalls("CloseBreak").size(), 1u);
  EXPECT_EQ(AdsCalls("CloseBreak")[0]["early"], true);

  host->QueueBack();  // with no break up, the back key is the game's again
  Frames(1);
  EXPECT_TRUE(Active("exit"));
}

TEST_F(AdBreakTest, TheCardShowsTheFirstKnifeNotOwnedYet) {
  LaunchRewards();
  // Index 1 now has its key and index 2 has none, so the picture has to be knives[2].
  PlayerPrefs::SetInt("KnifeSel1", 1);
  ads().showRewardVideo();
  Frames(1);
  const auto& knives = KnifeScript::Thrower()->Knifes;
  EXPECT_EQ(Object("breakPicture")->GetComponent<Image>()->sprite, knives[2]);
  EXPECT_EQ(Object("breakCaption")->GetComponent<Text>()->text, "NEXT KNIFE IN THE SHOP");
  // Plays the first break to its end so that the next request fills a new card.
  WatchBreak();

  // With both keys set no knife is left to offer, and the picture is expected to be the one whose
  // index is stored under KnifeSel.
  PlayerPrefs::SetInt("KnifeSel2", 1);
  PlayerPrefs::SetInt("KnifeSel", 1);
  ads().showRewardVideo();
  Frames(1);
  EXPECT_EQ(Object("breakPicture")->GetComponent<Image>()->sprite, knives[1]);
  EXPECT_EQ(Object("breakCaption")->GetComponent<Text>()->text, "EVERY KNIFE IS YOURS!");
}

}  // namespace
}  // namespace pp
