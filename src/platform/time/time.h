#pragma once
// Frame clock shared by the whole game; written only by the frame loop.

namespace pp {

class Time {
 public:
  static float deltaTime() { return delta_; }
  static float smoothDeltaTime() { return smoothDelta_; }
  // Seconds since start at the beginning of this frame.
  static float time() { return static_cast<float>(time_); }
  static double timeAsDouble() { return time_; }
  static float timeSinceLevelLoad() { return static_cast<float>(time_ - levelLoad_); }
  static float fixedDeltaTime() { return kFixedDelta; }
  static long frameCount() { return frames_; }

  // Frame loop only.
  static void BeginFrame(float dt);
  static void Reset();
  static void MarkLevelLoad() { levelLoad_ = time_; }

  static constexpr float kFixedDelta = 0.02f;

 private:
  static float delta_, smoothDelta_;
  static double time_, levelLoad_;
  static long frames_;
};

class Application {
 public:
  static int targetFrameRate;
};

}  // namespace pp
