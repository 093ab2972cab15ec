/*
 * Keeps an AudioPlayback in step with the source's public fields. Commands go through playback(),
 * which makes the playback on first need and hands it the current clip, loop, volume and enabled
 * state. Queries and the per-frame Advance never make one, so a source that was never used reports
 * not playing and position 0. A field changed directly takes effect at the next command, except
 * that Advance also reapplies the volume when the group gains change.
 */
#include "platform/components/audio_source.h"

#include "platform/audio/audio_groups.h"
#include "platform/audio/silent_backend.h"
#include "platform/components/animation_system.h"
#include "platform/components/asset_traits.h"
#include "platform/core/class_builder.h"

namespace pp {

PP_DEFINE_COMPONENT(AudioSource)

void AudioSource::Describe(ClassBuilder<AudioSource>& c) {
  c.Field("clip", &AudioSource::clip);
  c.Field("loop", &AudioSource::loop);
  c.Field("volume", &AudioSource::volume);
  c.Field("playOnAwake", &AudioSource::playOnAwake);
  c.Field("music", &AudioSource::music);
  c.Op("Play", &AudioSource::Play);
  c.Op("Stop", &AudioSource::Stop);
  c.Op("isPlaying", &AudioSource::isPlaying);
  c.Op("timeSamples", &AudioSource::timeSamples);
}

AudioPlayback& AudioSource::playback() {
  if (!playback_.value) {
    AnimationSystem* s = AnimationSystem::Current();
    // Stands in when no animation system is current. It is static because the playback goes on
    // using it after this call; a playback made on it keeps it even if a system appears later.
    static SilentBackend silent;
    playback_.value = std::make_unique<AudioPlayback>(s ? s->audio() : silent);
  }
  AudioPlayback& p = *playback_.value;
  // Only a different clip is handed over, so repeated commands on the same one do not set it
  // again.
  if (p.clip() != clip) p.SetClip(clip);
  p.SetLoop(loop);
  p.SetVolume(HeardVolume());
  // Noted right after the volume is applied, so the next Advance does not apply the same gains
  // twice.
  groupsVersion_.value = AudioGroups::version();
  p.SetEnabled(isActiveAndEnabled());
  return p;
}

void AudioSource::Play() {
  // Tested before playback() is called, so a disabled source ignores the request without making a
  // playback; it does not start later by itself.
  if (isActiveAndEnabled()) playback().Play();
}
void AudioSource::Pause() {
  playback().Pause();
}
void AudioSource::UnPause() {
  playback().UnPause();
}
void AudioSource::Stop() {
  playback().Stop();
}
bool AudioSource::isPlaying() const {
  return playback_.value && playback_.value->isPlaying();
}
bool AudioSource::isPaused() const {
  return playback_.value && playback_.value->isPaused();
}
int AudioSource::timeSamples() const {
  return playback_.value ? playback_.value->timeSamples() : 0;
}
void AudioSource::SetTimeSamples(int frame) {
  playback().SetTimeSamples(frame);
}
void AudioSource::SetClip(AudioClipPtr c) {
  clip = std::move(c);
  // Called for its side effect: the new clip reaches the playback now instead of at the next
  // command.
  playback();
}

void AudioSource::OnEnable() {
  if (AnimationSystem* s = AnimationSystem::Current()) s->Register(this);
  // Runs at every enabling, not just the first, so a source hidden and shown again plays again.
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  // Uses the stored playback directly, since playback() would make one just to stop it.
  if (playback_.value) playback_.value->Stop();
}

// A volume of 0.5 in a group with gain 0.8 is heard at 0.4; a gain of 0 silences the source and
// leaves its volume field unchanged.
float AudioSource::HeardVolume() const {
  return volume * AudioGroups::Gain(music ? AudioGroup::Music : AudioGroup::Effects);
}

void AudioSource::Advance(float dt) {
  if (!playback_.value) return;
  // Comparing versions lets a changed group gain reach a sound already playing, without setting
  // the volume every frame.
  if (groupsVersion_.value != AudioGroups::version()) {
    playback_.value->SetVolume(HeardVolume());
    groupsVersion_.value = AudioGroups::version();
  }
  playback_.value->Advance(dt);
}

}  // namespace pp
