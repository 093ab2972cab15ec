// The game pause: game time, physics, delayed calls, routines and scaled animation stand still,
// playing sounds hold their place, and the unscaled clock keeps running.
#include "platform/time/game_pause.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/components/animator.h"
#include "platform/components/audio_source.h"
#include "platform/core/class_builder.h"
#include "platform/core/scene_loader.h"
#include "platform/core/world.h"
#include "platform/time/time.h"
#include "support/host_test.h"

namespace pp::test {

// Counts its updates, a repeating delayed call and two routines (timed and per frame).
class PauseProbe : public Component {
  PP_COMPONENT(PauseProbe)
 public:
  int updates = 0, ticks = 0, timedSteps = 0, frameSteps = 0;

  // Starts one of each kind of delayed work, so a single probe shows whether a pause holds all
  // three. The call is found by its name, which must be the one registered in Describe.
  void Start() override {
    InvokeRepeating("Tick", 0.1f, 0.1f);
    StartCoroutine(Timed());
    StartCoroutine(PerFrame());
  }
  // Updates run in a pause as well, so this counter tells paused frames from frames that did not
  // happen.
  void Update() override { ++updates; }
  void Tick() { ++ticks; }

 private:
  Routine Timed() {
    for (;;) {
      // The count goes up after the wait, so it holds finished waits only; a wait that a pause
      // interrupts adds nothing.
      co_await WaitForSeconds(0.1f);
      ++timedSteps;
    }
  }
  Routine PerFrame() {
    for (;;) {
      co_await NextFrame();
      ++frameSteps;
    }
  }
};

PP_DEFINE_COMPONENT(PauseProbe)

void PauseProbe::Describe(ClassBuilder<PauseProbe>& c) {
  // InvokeRepeating names "Tick" as a string, and this entry links that string to the method.
  c.Op("Tick", &PauseProbe::Tick);
}

namespace {

using nlohmann::json;

// Take fills this by position, so the order of the members here and of the values there must stay
// the same.
struct Snapshot {
  double time, unscaled;
  float fallerY, slideX, unscaledSlideX;
  int soundAt, updates, ticks, timedSteps, frameSteps;
};

class GamePauseTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    HostOptions o = HostOptions::Defaults();
    o.assetsDir = PP_TIME_TEST_ASSETS;
    o.dataDir = dataDir;
    o.scene.clear();
    o.memoryStore = true;
    host = std::make_unique<EngineHost>(o);
    std::string error;
    ASSERT_TRUE(host->Boot(&error)) << error;
    // The two slides share one controller and differ only in unscaledTime, so a difference between
    // them comes from the clock alone. Sound plays from the start, while Click has no playOnAwake
    // and stays silent until a test plays it.
    const json scene = {
        {"objects",
         {{{"name", "Probe"}, {"components", {{{"type", "PauseProbe"}}}}},
          {{"name", "Faller"},
           {"id", "faller"},
           {"components", {{{"type", "Rigidbody2D"}, {"gravityScale", 1}}}}},
          {{"name", "Slide"},
           {"id", "slide"},
           {"components", {{{"type", "Animator"}, {"controller", "test_slide"}}}}},
          {{"name", "UnscaledSlide"},
           {"id", "unscaledSlide"},
           {"components",
            {{{"type", "Animator"}, {"controller", "test_slide"}, {"unscaledTime", true}}}}},
          {{"name", "Sound"},
           {"id", "sound"},
           {"components",
            {{{"type", "AudioSource"},
              {"clip", "warning"},
              {"loop", true},
              {"playOnAwake", true}}}}},
          {{"name", "Click"},
           {"id", "click"},
           {"components", {{{"type", "AudioSource"}, {"clip", "warning"}, {"loop", true}}}}}}}};
    ASSERT_TRUE(host->loader().LoadSceneJson(scene, "pause scene", &error)) << error;
  }
  void TearDown() override {
    // The reasons for a pause are static and outlive the host, so one left by a test would pause
    // the next.
    GamePause::Reset();
    HostTest::TearDown();
  }
  AudioSource& Source(const char* id) { return *Object(id)->GetComponent<AudioSource>(); }
  Snapshot Take() {
    auto& p = *host->world().FindObjectOfType<PauseProbe>();
    return {Time::timeAsDouble(),
            Time::unscaledTimeAsDouble(),
            Object("faller")->transform().position().y,
            Object("slide")->transform().localPosition.x,
            Object("unscaledSlide")->transform().localPosition.x,
            Source("sound").timeSamples(),
            p.updates,
            p.ticks,
            p.timedSteps,
            p.frameSteps};
  }
};

TEST_F(GamePauseTest, PausedFramesHaveNoGameTimeWhileTheUnscaledClockAndUpdatesRun) {
  // Half a second of play gets everything moving first. Without the asserts below, a sound or a
  // call that had never started would pass as one that stood still.
  Frames(30);
  const Snapshot before = Take();
  ASSERT_TRUE(Source("sound").isPlaying());
  ASSERT_GT(before.soundAt, 0);
  ASSERT_GT(before.ticks, 0);

  GamePause::Set("test", true);
  Frames(60);
  const Snapshot paused = Take();
  EXPECT_TRUE(Time::paused());
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_EQ(Time::smoothDeltaTime(), 0.0f);
  EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0f / 60, 1e-6);
  // Compared exactly, because a paused frame adds nothing at all. The unscaled clock sums 60 steps
  // of 1/60 and so needs a tolerance around 1.0.
  EXPECT_EQ(paused.time, before.time);
  EXPECT_NEAR(paused.unscaled - before.unscaled, 1.0, 1e-4);
  EXPECT_EQ(paused.fallerY, before.fallerY) << "physics stepped";
  EXPECT_EQ(paused.slideX, before.slideX) << "a scaled animator moved";
  // The slide moves one unit a second: 1.0 here in 60 unscaled frames, and 0.5 below for the
  // scaled one in 30 frames.
  EXPECT_NEAR(paused.unscaledSlideX - before.unscaledSlideX, 1.0f, 1e-3);
  EXPECT_TRUE(Source("sound").isPaused());
  EXPECT_EQ(paused.soundAt, before.soundAt);
  EXPECT_EQ(paused.updates - before.updates, 60);
  EXPECT_EQ(paused.ticks, before.ticks) << "a delayed call ran";
  EXPECT_EQ(paused.timedSteps, before.timedSteps) << "a timed routine ran";
  EXPECT_EQ(paused.frameSteps, before.frameSteps) << "a per-frame routine ran";

  GamePause::Set("test", false);
  Frames(30);
  const Snapshot after = Take();
  EXPECT_FALSE(Time::paused());
  EXPECT_NEAR(after.time - paused.time, 0.5, 1e-4);
  EXPECT_LT(after.fallerY, paused.fallerY);
  EXPECT_NEAR(after.slideX - paused.slideX, 0.5f, 1e-3);
  EXPECT_TRUE(Source("sound").isPlaying());
  EXPECT_GT(after.soundAt, paused.soundAt) << "the sound resumes where it was";
  // Half a second holds five steps of 0.1. Four are accepted, since the last may fall just past
  // the final frame.
  EXPECT_GE(after.ticks - paused.ticks, 4);
  EXPECT_GE(after.timedSteps - paused.timedSteps, 4);
  // A routine that waits for the next frame resumes once a frame, so this count is exact and shows
  // that the paused frames were not made up for.
  EXPECT_EQ(after.frameSteps - paused.frameSteps, 30);
}

TEST_F(GamePauseTest, ASoundStartedInThePausePlaysAndOneStoppedInItStaysStopped) {
  Frames(10);
  GamePause::Set("test", true);
  // The pause takes effect at the next frame, so one frame has to pass before Play and Stop count
  // as calls made during it.
  Frames(1);
  Source("click").Play();
  // This sound is being held by the pause. Stopping it must also drop the hold, or the end of the
  // pause would start it again.
  Source("sound").Stop();
  Frames(30);
  EXPECT_TRUE(Source("click").isPlaying());
  EXPECT_GT(Source("click").timeSamples(), 0);
  GamePause::Set("test", false);
  Frames(2);
  EXPECT_TRUE(Source("click").isPlaying());
  EXPECT_FALSE(Source("sound").isPlaying());
  EXPECT_FALSE(Source("sound").isPaused());
}

TEST_F(GamePauseTest, ThePauseLastsWhileAnyReasonHoldsItAndTakesEffectAtTheNextFrame) {
  Frames(5);
  GamePause::Set("ad", true);
  GamePause::Set("focus", true);
  GamePause::Set("ad", true);  // a reason counts once
  EXPECT_FALSE(Time::paused()) << "the frame under way keeps its time";
  Frames(1);
  EXPECT_TRUE(Time::paused());
  // "ad" was set twice, yet one release is enough. The pause goes on because "focus" still holds
  // it.
  GamePause::Set("ad", false);
  Frames(1);
  EXPECT_TRUE(Time::paused());
  EXPECT_TRUE(GamePause::IsHeldBy("focus"));
  EXPECT_FALSE(GamePause::IsHeldBy("ad"));
  GamePause::Set("focus", false);
  // Read before the frame, to show that the first frame after the last release already has game
  // time.
  const double time = Time::timeAsDouble();
  Frames(1);
  EXPECT_FALSE(Time::paused());
  EXPECT_GT(Time::timeAsDouble(), time);
}

TEST_F(GamePauseTest, ANewProcessStartsUnpaused) {
  GamePause::Set("focus", true);
  // Two frames move the unscaled clock off zero, so the 0.0 below comes from the reset.
  // Time::Reset has to drop the pause reasons too, as the test does not call GamePause::Reset
  // itself.
  Frames(2);
  Time::Reset();
  EXPECT_FALSE(GamePause::IsPaused());
  EXPECT_EQ(Time::unscaledTimeAsDouble(), 0.0);
}

}  // namespace
}  // namespace pp::test
