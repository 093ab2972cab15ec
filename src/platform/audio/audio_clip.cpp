#include "platform/audio/audio_clip.h"

#include <atomic>
#include <fstream>
#include <limits>
#include <system_error>

#include "platform/audio/wav_reader.h"
#include "platform/log/log.h"

namespace pp {

namespace {

uint64_t NextId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, int frames)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      frames_(frames),
      id_(NextId()) {}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (!in || ec) {
    Log("sound '" + path.string() + "' cannot be opened");
    return nullptr;
  }
  std::string error;
  auto format = ReadWavFormat(in, static_cast<int64_t>(size), error);
  if (format && format->frames > std::numeric_limits<int>::max()) error = "too long";
  if (!error.empty()) {
    Log("sound '" + path.string() + "' rejected: " + error);
    return nullptr;
  }
  if (format->truncated) {
    Log("sound '" + path.string() + "' is cut short; keeping the " +
        std::to_string(format->frames) + " frames present");
  }
  std::shared_ptr<AudioClip> clip(new AudioClip(path.stem().string(), format->sampleRate,
                                                format->channels,
                                                static_cast<int>(format->frames)));
  clip->path_ = path;
  clip->dataOffset_ = format->dataOffset;
  clip->bitsPerSample_ = format->bitsPerSample;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int sampleRate,
                                                  std::vector<int16_t> samples, int channels) {
  if (sampleRate <= 0 || channels <= 0) {
    Log("sound '" + name + "' rejected: sample rate and channel count must be positive");
    return nullptr;
  }
  const int frames = static_cast<int>(samples.size() / static_cast<size_t>(channels));
  samples.resize(static_cast<size_t>(frames) * channels);
  std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), sampleRate, channels, frames));
  clip->samples_ = std::move(samples);
  clip->decoded_ = true;
  return clip;
}

const std::vector<int16_t>& AudioClip::Samples() const {
  if (decoded_) return samples_;
  decoded_ = true;
  std::ifstream in(path_, std::ios::binary);
  WavFormat format{sampleRate_, channels_, bitsPerSample_, dataOffset_, frames_};
  samples_ = ReadWavSamples(in, format);
  if (samples_.empty() && frames_ > 0) {
    Log("sound '" + path_.string() + "' could not be read for playing");
  }
  return samples_;
}

}  // namespace pp
