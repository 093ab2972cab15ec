/*
 * Advances the frame clock. BeginFrame samples the pause state once, so a pause set during a frame
 * stops game time from the next one.
 */
#include "platform/time/time.h"

#include "platform/time/game_pause.h"

namespace pp {

float Time::delta_ = 0;
float Time::smoothDelta_ = 0;
float Time::unscaledDelta_ = 0;
double Time::time_ = 0;
double Time::levelLoad_ = 0;
double Time::unscaled_ = 0;
long Time::frames_ = 0;
bool Time::paused_ = false;
int Application::targetFrameRate = -1;

void Time::BeginFrame(float dt) {
  // The first frame's dt is not added, so the clock reads 0 during it.
  if (frames_ > 0) unscaled_ += dt;
  unscaledDelta_ = dt;
  paused_ = GamePause::IsPaused();
  if (paused_) {
    delta_ = 0;
  } else {
    if (frames_ > 0) time_ += dt;
    delta_ = dt;
    // Moves a fifth of the way towards dt: from 0.020 with dt 0.030 it becomes 0.022.
    smoothDelta_ = frames_ == 0 ? dt : smoothDelta_ + (dt - smoothDelta_) * 0.2f;
  }
  ++frames_;
}

void Time::Reset() {
  delta_ = smoothDelta_ = unscaledDelta_ = 0;
  time_ = levelLoad_ = unscaled_ = 0;
  frames_ = 0;
  paused_ = false;
  GamePause::Reset();
}

}  // namespace pp
