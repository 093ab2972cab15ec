#pragma once
// A sound: interleaved 16-bit samples with their rate and channel count.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace pp {

class AudioClip {
 public:
  // Decodes a WAV file (SDL's reader: integer PCM of 8 to 32 bits, float, ADPCM, A-law and
  // mu-law) to 16-bit samples. A missing, malformed or unsupported file is logged with its
  // reason and gives null; a file cut short keeps the whole frames present, with a line.
  static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& path);
  // `samples` are interleaved over `channels`; a trailing partial frame is dropped.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, int sampleRate,
                                                std::vector<int16_t> samples, int channels = 1);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  int frames() const { return frames_; }
  float length() const { return static_cast<float>(frames_) / static_cast<float>(sampleRate_); }
  // Distinct for every clip made in this process, so backends can cache converted copies.
  uint64_t id() const { return id_; }

  // Interleaved samples, frames() × channels() of them.
  const std::vector<int16_t>& Samples() const { return samples_; }

 private:
  AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);

  std::string name_;
  int sampleRate_, channels_, frames_;
  uint64_t id_;
  std::vector<int16_t> samples_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace pp
