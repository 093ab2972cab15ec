/*
 * Passes every call on to a backend that is made on another thread. All calls go through Opened(),
 * so whichever comes first does the waiting.
 */
#include "platform/audio/opening_audio_backend.h"

#include <utility>

#include "platform/audio/silent_backend.h"

namespace pp {

OpeningAudioBackend::OpeningAudioBackend(Opener open) : backend_(std::move(open)) {}

IAudioBackend& OpeningAudioBackend::Opened() const {
  // Silence stands in when the opener gives null, so the forwarding calls need no null check.
  return backend_.Get([] { return std::make_unique<SilentBackend>(); });
}

VoiceId OpeningAudioBackend::Play(const AudioClip& clip, int startFrame, bool loop, float volume) {
  return Opened().Play(clip, startFrame, loop, volume);
}

void OpeningAudioBackend::Pause(VoiceId voice) {
  Opened().Pause(voice);
}

void OpeningAudioBackend::Resume(VoiceId voice) {
  Opened().Resume(voice);
}

void OpeningAudioBackend::Stop(VoiceId voice) {
  Opened().Stop(voice);
}

void OpeningAudioBackend::SetVolume(VoiceId voice, float volume) {
  Opened().SetVolume(voice, volume);
}

bool OpeningAudioBackend::IsVoiceActive(VoiceId voice) const {
  return Opened().IsVoiceActive(voice);
}

// Called for its wait alone; the reference is not needed.
void OpeningAudioBackend::FinishOpening() {
  Opened();
}

}  // namespace pp
