// The tap key (Space, Enter, a gamepad's A) on the shipped scene: with no box up it is a tap on
// the play area; on each box it presses that box's default button, never what lies behind it.
#include <functional>

#include "game_fixture.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/time/game_pause.h"
#include "scene/game_manager.h"
#include "scene/pause_menu.h"
#include "state/modules.h"
#include "throwing/knife_script.h"

namespace pp {
namespace {

class TapKeyTest : public GameTest {
 protected:
  // The pause state is static and outlives the host, so a case that ends paused would freeze the
  // tests after it.
  void TearDown() override {
    GameTest::TearDown();
    GamePause::Reset();
  }
  // The key is queued like real input, and the frame that follows delivers it.
  void PressTapKey() {
    host->QueueTapKey();
    Frames(1);
  }
  bool Up(const Ref<GameObject>& box) const { return box && box->activeSelf(); }
  PauseMenu& pause() const { return *host->world().FindObjectOfType<PauseMenu>(); }
};

// Each case launches afresh, opens its box, presses the key once and checks the outcome. The
// lambdas call gm() and thrower() when they run, not when the table is built, because no scene is
// loaded yet at that point and each launch replaces the last one's.
TEST_F(TapKeyTest, OnEachBoxTheKeyPressesItsDefaultButton) {
  struct Case {
    const char* box;
    std::function<void()> open;
    std::function<void()> check;
  } cases[] = {
      {"no box: the key starts a level", [] {}, [this] { EXPECT_EQ(thrower().Playable, 1); }},
      {"level complete: next level",
       [this] {
         StartLevel();
         CompleteLevel();
       },
       [this] {
         EXPECT_FALSE(Up(gm().LevComp));
         EXPECT_EQ(Level(), 2);
       }},
      {"exit box: stay in the level",
       [this] {
         StartLevel();
         Click("GameManager.ButHomeClick");
       },
       [this] {
         EXPECT_FALSE(Up(gm().ExitMen));
         EXPECT_EQ(thrower().Playable, 1);
       }},
      {"quit box: stay in the game", [this] { Click("GameManager.ButHomeClick"); },
       [this] {
         EXPECT_FALSE(Up(gm().QuitGame));
         EXPECT_FALSE(Device::QuitRequested());
         EXPECT_EQ(thrower().Playable, 0) << "nor a level started behind the box";
       }},
      {"paused: resume",
       [this] {
         StartLevel();
         Click("PauseMenu.Pause");
       },
       [this] {
         EXPECT_FALSE(pause().overlay->activeSelf());
         EXPECT_FALSE(GamePause::IsPaused());
       }},
      {"failed box: a revive by video",
       [this] {
         StartLevel();
         LoseOnTime();
       },
       [this] {
         Frames(60 * 8);  // the sponsored break and its reward
         EXPECT_FALSE(Up(gm().GameOver));
         // One video is counted as used, which shows that the revive came from the break and not
         // from coins.
         EXPECT_EQ(Modules::countTimeAdAllow, 1);
         EXPECT_EQ(thrower().Playable, 1);
       }},
      {"failed box without videos left: give up",
       [this] {
         // Set after the launch, whose reset of Modules would wipe it, and before the level is
         // lost, so the failed box comes up with the video allowance spent.
         Modules::countTimeAdAllow = Modules::timeWatchAdAllow;
         StartLevel();
         LoseOnTime();
       },
       [this] {
         EXPECT_FALSE(Up(gm().GameOver));
         EXPECT_EQ(thrower().Playable, 0);
         // Giving up keeps the level counter where it was.
         EXPECT_EQ(Level(), 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    // Runs before the launch, so that a pause left by a failed resume case cannot hold up the next
    // one.
    GamePause::Reset();
    Launch();
    c.open();
    // A fatal assertion inside open() leaves only the helper it is in; without this check the key
    // would be pressed with no box up.
    if (HasFatalFailure()) return;
    PressTapKey();
    c.check();
  }
}

}  // namespace
}  // namespace pp
