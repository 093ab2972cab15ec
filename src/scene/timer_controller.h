#pragma once
// The level timer: counts down from `timeMax`, drains `timeProcess`, plays the warning sound
// (the audio source on its object) from `timePlayAudio` seconds left and loses the level at 0.
// Stopping keeps the time left; a restart never gives less than is left.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pp {

class Image;
class AudioSource;

class TimerController : public Component {
  PP_COMPONENT(TimerController)
 public:
  Ref<Image> timeProcess;  // fill amount = time left / timeMax
  float timeMax = 150;
  float timePlayAudio = 10;

  // Runs with timeMax * max(percentTime, time left / timeMax).
  void CallStart(float percentTime);
  // Stops the countdown, pausing the warning sound where it is.
  void StopProcess();
  // Full time, standing still and silent: the wait between levels, which costs no time.
  void ResetTime();
  void Update() override;

 private:
  void Fill();
  AudioSource* Warning() const;

  float timeRun = 0;
  bool timeStart = false;
  bool playAudio = false;
  int timePause = 0;  // samples into the paused warning sound; 0 when it was not playing
};

}  // namespace pp
