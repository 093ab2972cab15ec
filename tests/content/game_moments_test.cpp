// Moments of a level in the shipped scene that the player sees and hears: the timer bar's
// urgency in the last ten seconds, and the sounds of a won level, a lost one and a miss.
#include <gtest/gtest.h>

#include "platform/components/animator.h"
#include "platform/components/audio_source.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "scene/game_manager.h"
#include "scene/timer_controller.h"
#include "support/host_test.h"
#include "throwing/knife_script.h"

namespace pp {
namespace {

class GameMomentsTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    HostOptions o = HostOptions::Defaults();
    o.seed = 3;
    o.memoryStore = true;
    ASSERT_NO_FATAL_FAILURE(Boot(o));
    Frames(2);
    Tap();  // the first tap starts the level
    Frames(1);
  }
  GameManager& gm() const { return *host->world().FindObjectOfType<GameManager>(); }
  // The clip the object's audio source is playing, or "" when it is silent.
  std::string Playing(const char* id) const {
    const auto* source = Object(id)->GetComponent<AudioSource>();
    return source && source->isPlaying() && source->clip ? source->clip->name() : "";
  }
};

TEST_F(GameMomentsTest, TheTimerBarTurnsUrgentInItsLastTenSeconds) {
  auto* timer = Object("timerBar")->GetComponent<TimerController>();
  auto* bar = Object("timerBar")->GetComponent<Animator>();
  ASSERT_TRUE(timer && bar);
  Frames(2);
  EXPECT_EQ(bar->currentStateName(), "Calm");
  SetField(*timer, "timeRun", 10.5);
  Wait(0.25f);
  EXPECT_EQ(bar->currentStateName(), "Calm");
  Wait(0.5f);
  EXPECT_EQ(bar->currentStateName(), "Urgent");
  Wait(0.2f);
  const Color fill = Object("timerFill")->GetComponent<Image>()->color;
  EXPECT_EQ(fill.r, 1.0f);
  EXPECT_LT(fill.g, 0.6f) << "the fill turns red";
  EXPECT_LT(fill.b, 0.6f);
  timer->CallStart(1);  // a revive gives the time back
  Frames(2);
  EXPECT_EQ(bar->currentStateName(), "Calm");
}

TEST_F(GameMomentsTest, AWonLevelPlaysItsFanfare) {
  gm().LevelSlider->SetValue(1);
  gm().SliderSet(1);
  Frames(1);
  EXPECT_EQ(Playing("levComp"), "level_complete");
}

TEST_F(GameMomentsTest, ALostLevelAndAMissHaveTheirSounds) {
  KnifeScript::Thrower()->SetGameOver();
  Wait(0.6f);
  EXPECT_EQ(Playing("gameOver"), "level_failed");
  Object("vignette")->SetActive(true);  // as a miss or a bomb shows it
  Frames(1);
  EXPECT_EQ(Playing("vignette"), "miss");
}

}  // namespace
}  // namespace pp
