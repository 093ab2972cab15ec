#pragma once
// Sound through the page's Web Audio: each clip is copied to the page once, each voice is a
// buffer source through its own gain. Browsers hold sound back until the player's first tap or
// key: until then one-shot sounds are dropped and looping ones (music) wait to start with it.
// Main thread only.
#include <unordered_set>

#include "platform/audio/audio_backend.h"

namespace pp {

class WebAudioBackend final : public IAudioBackend {
 public:
  // Null, logged, when the page has no Web Audio.
  static std::unique_ptr<WebAudioBackend> Open();

  VoiceId Play(const AudioClip& clip, int startFrame, bool loop, float volume) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsVoiceActive(VoiceId voice) const override;

 private:
  WebAudioBackend() = default;
  std::unordered_set<uint64_t> uploaded_;  // clip ids the page holds
};

}  // namespace pp
