// The lives row and the level timer on the play screen.
#include <string>
#include <vector>

#include "platform/components/animator.h"
#include "platform/components/audio_source.h"
#include "platform/ui/image.h"
#include "scene/life_controller.h"
#include "scene/timer_controller.h"
#include "scene_fixture.h"
#include "throwing/knife_script.h"

namespace pp {
namespace {

class LivesTest : public SceneTest {
 protected:
  // Reads the state each icon's animator is in, in row order. "BGLifePlay" marks a lost life and
  // "BGLifeIdle" one that is still there.
  std::vector<std::string> States() {
    std::vector<std::string> states;
    Transform& row = Object("lives")->transform();
    for (int i = 0; i < row.childCount(); ++i)
      states.push_back(row.GetChild(i)->gameObject()->GetComponent<Animator>()->currentStateName());
    return states;
  }
  using V = std::vector<std::string>;
};

TEST_F(LivesTest, RowGrowsToMaxLifeIconsSpacedByTheOffset) {
  for (int maxLife : {0, 1, 2, 4}) {
    Launch({.lives = {{"maxLife", maxLife}}});
    Frames(1);
    Transform& row = Object("lives")->transform();
    // The scene already holds one icon, which stays even when maxLife is 0, so the row never has
    // fewer than one. With four icons the x positions are 0, 0.5, 1 and 1.5.
    ASSERT_EQ(row.childCount(), std::max(1, maxLife)) << maxLife;
    for (int i = 0; i < row.childCount(); ++i)
      EXPECT_FLOAT_EQ(row.GetChild(i)->localPosition.x, 0.5f * static_cast<float>(i));
  }
}

TEST_F(LivesTest, EachLossUsesTheNextIconUntilNoneIsLeft) {
  Launch();
  Frames(1);
  EXPECT_FALSE(lives().CheckGameOver());
  lives().ReductLife(1);
  Frames(1);
  EXPECT_EQ(States(), (V{"BGLifePlay", "BGLifeIdle"}));
  EXPECT_FALSE(lives().CheckGameOver());
  lives().ReductLife(1);
  Frames(1);
  EXPECT_EQ(States(), (V{"BGLifePlay", "BGLifePlay"}));
  EXPECT_TRUE(lives().CheckGameOver());
  // A loss with no icon left changes nothing: indexNow stays at 2, the number of icons, and does
  // not run past the row.
  lives().ReductLife(1);
  EXPECT_TRUE(lives().CheckGameOver());
  EXPECT_EQ(Field(lives(), "indexNow"), 2);
}

TEST_F(LivesTest, NothingForZeroOrLessAndNoMoreThanIsLeft) {
  Launch({.lives = {{"maxLife", 3}}});
  Frames(1);
  lives().ReductLife(0);
  // A negative loss must not give lives back or move the index below zero.
  lives().ReductLife(-2);
  EXPECT_EQ(Field(lives(), "indexNow"), 0);
  EXPECT_EQ(States(), (V{"BGLifeIdle", "BGLifeIdle", "BGLifeIdle"}));
  lives().ReductLife(2);
  EXPECT_EQ(States(), (V{"BGLifePlay", "BGLifePlay", "BGLifeIdle"}));
  // Two of three lives are gone, so only one of these five can be taken and the index stops at 3,
  // not 7.
  lives().ReductLife(5);
  EXPECT_EQ(Field(lives(), "indexNow"), 3);
  EXPECT_TRUE(lives().CheckGameOver());
}

TEST_F(LivesTest, ResetGivesEveryLifeBack) {
  Launch();
  Frames(1);
  lives().ReductLife(2);
  lives().ResetLife();
  EXPECT_EQ(States(), (V{"BGLifeIdle", "BGLifeIdle"}));
  EXPECT_FALSE(lives().CheckGameOver());
  // The next loss uses the first icon again, which shows that the reset moved the index back as
  // well as the animations.
  lives().ReductLife(1);
  EXPECT_EQ(States(), (V{"BGLifePlay", "BGLifeIdle"}));
}

class TimerTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Launch();
    Frames(1);
  }
  float Left() { return Field(timer(), "timeRun").get<float>(); }
  bool Running() { return Field(timer(), "timeStart").get<bool>(); }
  float FillAmount() { return Object("timerFill")->GetComponent<Image>()->fillAmount; }
  AudioSource& Warning() { return *Object("timer")->GetComponent<AudioSource>(); }
  // Runs until `left` seconds remain, at a coarse frame so a level takes few frames.
  void RunTo(float left) { Wait(Left() - left, kFrame); }
  // A power of two, so taking it from 150 again and again leaves no rounding error. That lets the
  // tests stop exactly one frame before a limit.
  static constexpr float kFrame = 0.125f;
};

TEST_F(TimerTest, ALevelRunsDownWithAWarningAndEndsTheGameAtZero) {
  timer().CallStart(1);
  EXPECT_FLOAT_EQ(Left(), 150);
  EXPECT_FLOAT_EQ(FillAmount(), 1);
  RunTo(75);
  EXPECT_NEAR(FillAmount(), 0.5f, 1e-3f);
  // Stops one frame above the 10 second mark, so the next frame has to be the one that starts the
  // warning.
  RunTo(10 + kFrame);
  EXPECT_FALSE(Warning().isPlaying());
  Frames(1, kFrame);
  EXPECT_TRUE(Warning().isPlaying());
  EXPECT_FALSE(knife().cantPlay);
  // The same check at the other end: with one frame of time left the knife may still be used, and
  // the next frame ends the game.
  RunTo(kFrame);
  EXPECT_FALSE(knife().cantPlay);
  Frames(1, kFrame);
  EXPECT_TRUE(knife().cantPlay);
  EXPECT_FALSE(Running());
  EXPECT_EQ(Left(), 0);
  EXPECT_EQ(FillAmount(), 0);
  // The bar keeps its last fill while stopped.
  Frames(8, kFrame);
  EXPECT_EQ(Left(), 0);
}

TEST_F(TimerTest, StoppingKeepsTheTimeLeftForAResume) {
  timer().CallStart(1);
  Wait(20, kFrame);
  timer().StopProcess();
  const float left = Left();
  EXPECT_NEAR(left, 130, 1e-3f);
  Wait(30, kFrame);
  EXPECT_EQ(Left(), left);
  // An argument of 0 asks for no minimum time, so the timer goes on with the 130 seconds it had.
  timer().CallStart(0);
  EXPECT_EQ(Left(), left);
  EXPECT_TRUE(Running());
}

TEST_F(TimerTest, ReviveGivesAtLeastAFifthAndNeverLessThanIsLeft) {
  timer().CallStart(1);
  RunTo(0);
  Frames(2, kFrame);
  ASSERT_EQ(Left(), 0);
  // The argument is a share of the full 150 seconds, so 0.2 guarantees 30. The time left is raised
  // to that amount but never lowered, as the 100 seconds further down show.
  timer().CallStart(0.2f);
  EXPECT_FLOAT_EQ(Left(), 30);
  RunTo(10 + kFrame);
  // Silences whatever may still be playing from the first run, so the next check passes only if
  // the warning is started anew.
  Warning().Stop();
  Frames(1, kFrame);
  EXPECT_TRUE(Warning().isPlaying());

  timer().CallStart(1);
  RunTo(100);
  timer().StopProcess();
  timer().CallStart(0.2f);
  EXPECT_NEAR(Left(), 100, 1e-3f);
}

TEST_F(TimerTest, PausedWarningResumesWhereItStopped) {
  timer().CallStart(1);
  RunTo(8);
  ASSERT_TRUE(Warning().isPlaying());
  timer().StopProcess();
  EXPECT_FALSE(Warning().isPlaying());
  // Stopping the timer saves the clip position here, in samples, so the warning can go on from
  // that point.
  const int paused = Field(timer(), "timePause").get<int>();
  EXPECT_GT(paused, 0);
  EXPECT_EQ(Warning().timeSamples(), paused);
  timer().CallStart(0);
  // CallStart does not start the sound itself; the next running frame does, from the saved
  // position.
  EXPECT_FALSE(Warning().isPlaying());
  Frames(1, 1.0f / 60);
  EXPECT_TRUE(Warning().isPlaying());
  EXPECT_GE(Warning().timeSamples(), paused);
}

TEST_F(TimerTest, ALevelWonNearTheEndStartsTheNextOneFullAndQuiet) {
  timer().CallStart(1);
  RunTo(5);
  ASSERT_TRUE(Warning().isPlaying());
  timer().StopProcess();
  timer().CallStart(1);
  EXPECT_FLOAT_EQ(Left(), 150);
  // Checks that a full restart forgets the old warning: it has to stay quiet down to the 10 second
  // mark and then start again.
  RunTo(10 + kFrame);
  EXPECT_FALSE(Warning().isPlaying());
  Frames(1, kFrame);
  EXPECT_TRUE(Warning().isPlaying());
}

TEST_F(TimerTest, StoppingWithoutAWarningForgetsAnyPausedPosition) {
  timer().CallStart(1);
  RunTo(8);
  timer().StopProcess();
  ASSERT_GT(Field(timer(), "timePause").get<int>(), 0);
  // With the sound silenced and the time full again, the second stop finds no warning playing. The
  // position saved by the first stop must not survive, or a later warning would begin partway
  // through its clip.
  Warning().Stop();
  timer().CallStart(1);
  timer().StopProcess();
  EXPECT_EQ(Field(timer(), "timePause"), 0);
}

}  // namespace
}  // namespace pp
