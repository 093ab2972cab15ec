#pragma once
// Sound through SDL_mixer. Clips are converted once to the device's format and kept; channels
// are added as more voices play at once. One instance at a time; main thread only.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"

struct Mix_Chunk;

namespace pp {

class SdlMixerBackend final : public IAudioBackend {
 public:
  // Opens the default audio device (SDL_AUDIODRIVER chooses the driver; "dummy" needs no sound
  // card). Returns null when the device cannot be opened or one is already open here, with the
  // reason in `why`, or logged when `why` is null.
  static std::unique_ptr<SdlMixerBackend> Open(std::string* why = nullptr);
  // This backend when the device opens, otherwise a SilentBackend, with one log line saying why.
  static std::unique_ptr<IAudioBackend> OpenOrSilent();
  ~SdlMixerBackend() override;

  VoiceId Play(const AudioClip& clip, int startFrame, bool loop, float volume) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsVoiceActive(VoiceId voice) const override;

  // Mixer channels allocated so far.
  int channelCount() const { return static_cast<int>(channels_.size()); }

 private:
  // A clip in the device's format; `chunk` plays all of `bytes`, or is null for a clip that
  // cannot play (remembered so it is not tried again).
  struct Converted {
    std::vector<uint8_t> bytes;
    Mix_Chunk* chunk = nullptr;
    double frameRatio = 1;  // device frames per clip frame
  };
  // `partial` is the chunk of a voice that started past the first frame; `rotated` holds its
  // bytes when that voice loops.
  struct Channel {
    VoiceId voice = kNoVoice;
    Mix_Chunk* partial = nullptr;
    std::vector<uint8_t> rotated;
  };

  SdlMixerBackend(int rate, uint16_t format, int channels);
  const Converted* Convert(const AudioClip& clip);
  // The clip's samples in the device's format; empty when they cannot be had.
  std::vector<uint8_t> ToDeviceFormat(const AudioClip& clip) const;
  Mix_Chunk* PartialChunk(Channel& ch, const Converted& c, int startFrame, bool loop);
  int FreeChannel();
  void Release(Channel& ch);
  int ChannelOf(VoiceId voice) const;

  int deviceRate_;
  uint16_t deviceFormat_;
  int deviceChannels_;
  int frameBytes_;
  std::unordered_map<uint64_t, Converted> clips_;
  std::vector<Channel> channels_;
  VoiceId nextVoice_ = 1;
};

}  // namespace pp
