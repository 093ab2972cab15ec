#pragma once
// Where sound is actually made. Voices are fire-and-forget handles: a voice that has ended, or
// was never started, is simply inactive, and every call on it does nothing.
#include <cstdint>

#include "platform/audio/audio_clip.h"

namespace pp {

using VoiceId = uint32_t;
inline constexpr VoiceId kNoVoice = 0;

class IAudioBackend {
 public:
  virtual ~IAudioBackend() = default;
  // Starts `clip` at `startFrame` with `volume` in 0..1. A looping voice plays on to the end and
  // then repeats the whole clip from its first frame. Returns kNoVoice when nothing can play.
  virtual VoiceId Play(const AudioClip& clip, int startFrame, bool loop, float volume) = 0;
  virtual void Pause(VoiceId voice) = 0;
  virtual void Resume(VoiceId voice) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  // True while the voice plays or is paused.
  virtual bool IsVoiceActive(VoiceId voice) const = 0;
  // Called when the program has started, before its first frame: a backend still opening its
  // device finishes doing so.
  virtual void FinishOpening() {}
};

}  // namespace pp
