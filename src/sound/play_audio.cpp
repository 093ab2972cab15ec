/*
 * Looks up the audio source on the wired object at each call, then stops and plays it; when the
 * object or its source is missing, the log says which and nothing plays.
 */
#include "sound/play_audio.h"

#include "platform/components/audio_source.h"
#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/wiring_log.h"

namespace pp {

PP_DEFINE_COMPONENT(PlayAudio)

void PlayAudio::Describe(ClassBuilder<PlayAudio>& c) {
  c.Field("myAudio", &PlayAudio::myAudio);
  c.Op("CallPlayAudio", &PlayAudio::CallPlayAudio);
}

void PlayAudio::CallPlayAudio() {
  AudioSource* source = myAudio ? myAudio->GetComponent<AudioSource>() : nullptr;
  if (!source) {
    LogMissing(*this, myAudio ? "an AudioSource on myAudio" : "myAudio");
    return;
  }
  source->Stop();
  source->Play();
}

}  // namespace pp
