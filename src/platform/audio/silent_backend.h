#pragma once
// The backend of headless runs and machines without sound: nothing is heard and no sample is
// ever decoded. It hands out no voices.
#include "platform/audio/audio_backend.h"

namespace pp {

class SilentBackend final : public IAudioBackend {
 public:
  VoiceId Play(const AudioClip&, int, bool, float) override { return kNoVoice; }
  void Pause(VoiceId) override {}
  void Resume(VoiceId) override {}
  void Stop(VoiceId) override {}
  void SetVolume(VoiceId, float) override {}
  bool IsVoiceActive(VoiceId) const override { return false; }
};

}  // namespace pp
