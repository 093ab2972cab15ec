// The "Paused" overlay when the window loses focus, on the shipped scene: it opens over a level
// in play and stays until the player resumes, and it never opens between levels.
#include "scene/pause_menu.h"

#include "app/focus_pause.h"
#include "game_fixture.h"
#include "platform/core/world.h"
#include "platform/time/game_pause.h"
#include "scene/timer_controller.h"

namespace pp {
namespace {

class PauseMenuTest : public GameTest {
 protected:
  void TearDown() override {
    GameTest::TearDown();
    GamePause::Reset();
  }
  PauseMenu& menu() const { return *host->world().FindObjectOfType<PauseMenu>(); }
  bool OverlayUp() const { return menu().overlay->activeSelf(); }
  void PressPause() {
    host->QueuePause();
    Frames(1);
  }
};

TEST_F(PauseMenuTest, LosingFocusDuringALevelLeavesItPausedUntilResume) {
  Launch();
  StartLevel();
  Wait(1);
  FocusPause focus(host->world());
  focus.SetFocused(false);
  EXPECT_TRUE(OverlayUp());
  focus.SetFocused(true);
  Frames(1);
  const float left = TimeLeft();
  Frames(120);  // game time stands still: frames, not game seconds
  EXPECT_TRUE(OverlayUp()) << "the player comes back to the overlay";
  EXPECT_EQ(TimeLeft(), left);
  Click("PauseMenu.Resume");
  EXPECT_FALSE(OverlayUp());
  EXPECT_FALSE(GamePause::IsPaused());
  Wait(1);
  EXPECT_LT(TimeLeft(), left);
}

TEST_F(PauseMenuTest, ThePauseKeyOpensAndClosesTheOverlayDuringALevel) {
  Launch();
  StartLevel();
  Wait(1);
  PressPause();
  EXPECT_TRUE(OverlayUp());
  EXPECT_TRUE(GamePause::IsPaused());
  const float left = TimeLeft();
  Frames(60);
  EXPECT_EQ(TimeLeft(), left);
  PressPause();
  EXPECT_FALSE(OverlayUp());
  EXPECT_FALSE(GamePause::IsPaused());
}

TEST_F(PauseMenuTest, NothingToPauseBetweenLevelsOrUnderABox) {
  Launch();
  FocusPause focus(host->world());
  focus.SetFocused(false);
  focus.SetFocused(true);
  EXPECT_FALSE(OverlayUp()) << "on the title";
  PressPause();
  EXPECT_FALSE(OverlayUp());

  StartLevel();
  LoseOnTime();
  PressPause();
  EXPECT_FALSE(OverlayUp()) << "the failed box holds the level already";
  EXPECT_FALSE(GamePause::IsPaused());
}

}  // namespace
}  // namespace pp
