// The window losing focus or being minimised pauses the game: the level timer and playing
// sounds stand still and every component hears of it; coming back resumes them.
#include "app/focus_pause.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/components/audio_source.h"
#include "platform/core/class_builder.h"
#include "platform/core/scene_loader.h"
#include "platform/core/world.h"
#include "platform/time/game_pause.h"
#include "platform/ui/image.h"
#include "scene/timer_controller.h"
#include "support/host_test.h"

namespace pp {

// Records the application-pause events it is told.
class PauseListener : public Component {
  PP_COMPONENT(PauseListener)
 public:
  // Kept in order of arrival, so a test sees repeated or missing notices as well as the last
  // state.
  std::vector<bool> heard;
  void OnApplicationPause(bool paused) override { heard.push_back(paused); }
};

PP_DEFINE_COMPONENT(PauseListener)

void PauseListener::Describe(ClassBuilder<PauseListener>& /*c*/) {}

namespace {

using nlohmann::json;

// Boots a host with a small scene in which a timer drains a fill image and a looping sound plays.
// Each test starts with both already moving and makes its own FocusPause on the host's world.
class FocusPauseTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    HostOptions o = HostOptions::Defaults();
    // No scene is named here because the test loads its own below.
    o.scene.clear();
    o.memoryStore = true;
    // A fatal failure inside a helper only leaves that helper; this wrapper makes SetUp stop as
    // well.
    ASSERT_NO_FATAL_FAILURE(Boot(o));
    const json scene = {
        {"objects",
         {{{"name", "Timer"},
           {"id", "timer"},
           {"components",
            {{{"type", "TimerController"}, {"timeProcess", "#fill"}, {"timeMax", 100}},
             {{"type", "AudioSource"}, {"clip", "music_main"}, {"loop", true}},
             {{"type", "PauseListener"}}}},
           {"children",
            {{{"name", "Fill"}, {"id", "fill"}, {"components", {{{"type", "Image"}}}}}}}}}}};
    ASSERT_NO_FATAL_FAILURE(LoadScene(scene));
    Frames(1);
    timer().CallStart(1);
    sound().Play();
    // Lets the fill drop below 1 and the sound advance, so that standing still can be told from
    // never having started.
    Frames(30);
  }
  void TearDown() override {
    HostTest::TearDown();
    // Pause reasons are static and outlive the host, so one left set would hold the next test's
    // game.
    GamePause::Reset();
  }
  TimerController& timer() const { return *Object("timer")->GetComponent<TimerController>(); }
  AudioSource& sound() const { return *Object("timer")->GetComponent<AudioSource>(); }
  float Fill() const { return Object("fill")->GetComponent<Image>()->fillAmount; }
  const std::vector<bool>& Heard() const {
    return Object("timer")->GetComponent<PauseListener>()->heard;
  }
};

TEST_F(FocusPauseTest, LosingFocusStopsTheTimerAndTheSoundsUntilItComesBack) {
  FocusPause focus(host->world());
  // Read before focus is lost; after 120 paused frames the fill must still equal it.
  const float fill = Fill();
  ASSERT_LT(fill, 1.0f) << "the timer runs";
  focus.SetFocused(false);
  EXPECT_TRUE(GamePause::IsHeldBy("focus"));
  Frames(120);
  EXPECT_FLOAT_EQ(Fill(), fill);
  // The sound is measured well into the pause, then again 30 frames later, so the check does not
  // depend on the exact sample at which it stopped.
  const int position = sound().timeSamples();
  Frames(30);
  EXPECT_EQ(sound().timeSamples(), position);

  focus.SetFocused(true);
  EXPECT_FALSE(GamePause::IsPaused());
  Frames(30);
  EXPECT_LT(Fill(), fill);
  EXPECT_GT(sound().timeSamples(), position);
  EXPECT_EQ(Heard(), (std::vector<bool>{true, false}));
}

TEST_F(FocusPauseTest, AMinimisedWindowStaysPausedUntilItIsRestored) {
  FocusPause focus(host->world());
  focus.SetMinimized(true);
  focus.SetFocused(false);
  // Minimised and unfocused share one pause: it began with SetMinimized(true) and ends only when
  // neither holds. The two focus changes in between send no notice.
  focus.SetFocused(true);  // focus can come back to a minimised window
  EXPECT_TRUE(GamePause::IsHeldBy("focus"));
  focus.SetMinimized(false);
  EXPECT_FALSE(GamePause::IsHeldBy("focus"));
  EXPECT_EQ(Heard(), (std::vector<bool>{true, false})) << "each change is told once";
}

TEST_F(FocusPauseTest, TheFocusPauseLeavesOtherReasonsAlone) {
  FocusPause focus(host->world());
  // Pauses are held by name, so releasing "focus" leaves "ad" in force.
  GamePause::Set("ad", true);
  focus.SetFocused(false);
  focus.SetFocused(true);
  EXPECT_TRUE(GamePause::IsPaused()) << "the video break still holds the game";
  GamePause::Set("ad", false);
}

}  // namespace
}  // namespace pp
