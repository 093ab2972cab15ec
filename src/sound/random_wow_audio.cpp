/*
 * Sets a randomly drawn clip on the object's own audio source and plays it; with no source or an
 * empty list the call returns without a log entry.
 */
#include "sound/random_wow_audio.h"

#include "platform/components/audio_source.h"
#include "platform/core/class_builder.h"
#include "platform/time/random.h"

namespace pp {

PP_DEFINE_COMPONENT(RandomWowAudio)

void RandomWowAudio::Describe(ClassBuilder<RandomWowAudio>& c) {
  c.Field("listAudioWow", &RandomWowAudio::listAudioWow);
  c.Op("CallPlay", &RandomWowAudio::CallPlay);
}

void RandomWowAudio::CallPlay() {
  auto* source = GetComponent<AudioSource>();
  if (!source || listAudioWow.empty()) return;
  source->SetClip(listAudioWow[Random::Range(0, static_cast<int>(listAudioWow.size()))]);
  source->Play();
}

}  // namespace pp
