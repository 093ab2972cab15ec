#pragma once
// Frame clock shared by the whole game; written only by the frame loop. Game time stands still
// in a frame that begins while GamePause holds; the unscaled clock always runs.

namespace pp {

class Time {
 public:
  static float deltaTime() { return delta_; }
  // 0 while paused; smoothing goes on from where it was when the pause ends.
  static float smoothDeltaTime() { return paused_ ? 0 : smoothDelta_; }
  // Seconds of game time since start at the beginning of this frame.
  static float time() { return static_cast<float>(time_); }
  static double timeAsDouble() { return time_; }
  static float timeSinceLevelLoad() { return static_cast<float>(time_ - levelLoad_); }
  static float fixedDeltaTime() { return kFixedDelta; }
  static long frameCount() { return frames_; }
  // The same clock, counting paused frames too: for what must move while the game is paused.
  static float unscaledDeltaTime() { return unscaledDelta_; }
  static float unscaledTime() { return static_cast<float>(unscaled_); }
  static double unscaledTimeAsDouble() { return unscaled_; }
  // This frame has no game time (the game was paused when it began).
  static bool paused() { return paused_; }

  // Frame loop only.
  static void BeginFrame(float dt);
  // Back to the start of a process: no time, no frame, not paused.
  static void Reset();
  static void MarkLevelLoad() { levelLoad_ = time_; }

  static constexpr float kFixedDelta = 0.02f;

 private:
  static float delta_, smoothDelta_, unscaledDelta_;
  static double time_, levelLoad_, unscaled_;
  static long frames_;
  static bool paused_;
};

class Application {
 public:
  static int targetFrameRate;
};

}  // namespace pp
