#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <atomic>

#include "platform/log/log.h"

namespace pp {

namespace {

uint64_t NextId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      frames_(static_cast<int>(samples.size() / static_cast<size_t>(channels))),
      id_(NextId()),
      samples_(std::move(samples)) {
  samples_.resize(static_cast<size_t>(frames_) * static_cast<size_t>(channels_));
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int sampleRate,
                                                  std::vector<int16_t> samples, int channels) {
  if (sampleRate <= 0 || channels <= 0) {
    Log("sound '" + name + "' rejected: sample rate and channel count must be positive");
    return nullptr;
  }
  return std::shared_ptr<AudioClip>(
      new AudioClip(std::move(name), sampleRate, channels, std::move(samples)));
}

}  // namespace pp
