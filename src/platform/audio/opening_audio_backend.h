#pragma once
// A sound backend that opens on another thread while the program goes on starting: loading the
// sound module and asking the system for a device can take long (or long to say there is
// none), and nothing sounds before the scene starts. FinishOpening(), or the first call, waits
// for it; the opened backend then answers every call.
#include "platform/audio/audio_backend.h"
#include "platform/core/made_on_thread.h"

namespace pp {

class OpeningAudioBackend final : public IAudioBackend {
 public:
  using Opener = MadeOnThread<IAudioBackend>::Maker;
  // `open` gives the backend; null means silence.
  explicit OpeningAudioBackend(Opener open);

  VoiceId Play(const AudioClip& clip, int startFrame, bool loop, float volume) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsVoiceActive(VoiceId voice) const override;
  void FinishOpening() override;

 private:
  IAudioBackend& Opened() const;

  mutable MadeOnThread<IAudioBackend> backend_;
};

}  // namespace pp
