/*
 * Runs a countdown that CallStart switches on and Update advances by each frame's time until it
 * ends the level through ThrowerSeam. The flag timeStart gates the countdown, and timePause
 * carries the warning sound's position from StopProcess to the next CallStart.
 */
#include "scene/timer_controller.h"

#include <algorithm>

#include "platform/components/audio_source.h"
#include "platform/core/class_builder.h"
#include "platform/core/wiring_log.h"
#include "platform/core/world.h"
#include "platform/time/time.h"
#include "platform/ui/image.h"
#include "scene/thrower_seam.h"

namespace pp {

PP_DEFINE_COMPONENT(TimerController)

void TimerController::Describe(ClassBuilder<TimerController>& c) {
  c.Field("timeProcess", &TimerController::timeProcess);
  c.Field("timeMax", &TimerController::timeMax);
  c.Field("timePlayAudio", &TimerController::timePlayAudio);
  c.Field("timeRun", &TimerController::timeRun);
  c.Field("timeStart", &TimerController::timeStart);
  c.Field("playAudio", &TimerController::playAudio);
  c.Field("timePause", &TimerController::timePause);
  c.Op("CallStart", &TimerController::CallStart);
  c.Op("StopProcess", &TimerController::StopProcess);
  c.Op("ResetTime", &TimerController::ResetTime);
}

AudioSource* TimerController::Warning() const {
  return Required(*this, GetComponent<AudioSource>(), "an AudioSource (the warning sound)");
}

void TimerController::Fill() {
  if (Required(*this, timeProcess.get(), "timeProcess"))
    timeProcess->SetFillAmount(timeRun / timeMax);
}

void TimerController::CallStart(float percentTime) {
  // With timeMax 150 and 60 left, percentTime 0.2 keeps 60 (0.4 is larger) and 0.5 raises it to
  // 75. timeMax must not be 0.
  timeRun = timeMax * std::max(percentTime, timeRun / timeMax);
  Fill();
  timeStart = true;
  playAudio = false;
  // Only restores the position; Update starts the sound once the time left is low enough.
  if (AudioSource* warning = Warning()) warning->SetTimeSamples(timePause);
}

void TimerController::StopProcess() {
  timeStart = false;
  AudioSource* warning = Warning();
  if (warning && warning->isPlaying()) {
    warning->Pause();
    timePause = warning->timeSamples();
  } else {
    timePause = 0;
  }
}

void TimerController::ResetTime() {
  timeStart = false;
  playAudio = false;
  timePause = 0;
  if (AudioSource* warning = Warning()) warning->Stop();
  timeRun = timeMax;
  Fill();
}

void TimerController::Update() {
  if (!timeStart) return;
  timeRun -= Time::deltaTime();
  // playAudio limits this to one Play per run, as the time stays under the threshold on later
  // frames.
  if (timeRun <= timePlayAudio && !playAudio) {
    if (AudioSource* warning = Warning()) warning->Play();
    playAudio = true;
  }
  if (timeRun <= 0) {
    if (!ThrowerSeam::SetGameOver()) LogMissing(*this, "a knife thrower in the scene");
    // Set after the call, so the timer ends at 0 and stopped even if ending the level touched it,
    // and Fill gets no negative amount.
    timeRun = 0;
    timeStart = false;
  }
  Fill();
}

}  // namespace pp
