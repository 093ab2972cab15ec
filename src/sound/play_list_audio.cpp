/*
 * Three operations, one for each clip list, hand their list and its field name to PlayFrom, which
 * draws a clip at random and plays it. The name serves only the log.
 */
#include "sound/play_list_audio.h"

#include "platform/components/audio_source.h"
#include "platform/core/class_builder.h"
#include "platform/core/wiring_log.h"
#include "platform/time/random.h"

namespace pp {

PP_DEFINE_COMPONENT(PlayListAudio)

void PlayListAudio::Describe(ClassBuilder<PlayListAudio>& c) {
  c.Field("audioCreate", &PlayListAudio::audioCreate);
  c.Field("audioGoes", &PlayListAudio::audioGoes);
  c.Field("audioDone", &PlayListAudio::audioDone);
  c.Op("PlayAudioCreate", &PlayListAudio::PlayAudioCreate);
  c.Op("PlayAudioGoes", &PlayListAudio::PlayAudioGoes);
  c.Op("PlayAudioDone", &PlayListAudio::PlayAudioDone);
}

void PlayListAudio::PlayAudioCreate() {
  PlayFrom(audioCreate, "audioCreate");
}
void PlayListAudio::PlayAudioGoes() {
  PlayFrom(audioGoes, "audioGoes");
}
void PlayListAudio::PlayAudioDone() {
  PlayFrom(audioDone, "audioDone");
}

void PlayListAudio::PlayFrom(const std::vector<AudioClipPtr>& list, const char* name) {
  auto* source = GetComponent<AudioSource>();
  if (!source || list.empty()) {
    LogMissing(*this, source ? std::string("clips in ") + name : std::string("an AudioSource"));
    return;
  }
  // The index relies on Range leaving out its upper bound, so three clips give 0, 1 or 2; an empty
  // list has already returned above.
  source->SetClip(list[Random::Range(0, static_cast<int>(list.size()))]);
  source->Play();
}

}  // namespace pp
