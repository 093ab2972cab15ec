#pragma once
// A sound: format and length known at once, 16-bit samples decoded on first demand.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace pp {

class AudioClip {
 public:
  // Reads the header only; the samples stay on disk until Samples() is first called. A missing,
  // malformed or unsupported file is logged with its reason and gives null.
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

  // Interleaved samples, frames() × channels() of them. A file that can no longer be read
  // gives an empty vector (logged once).
  const std::vector<int16_t>& Samples() const;
  bool decoded() const { return decoded_; }

 private:
  AudioClip(std::string name, int sampleRate, int channels, int frames);

  std::string name_;
  int sampleRate_, channels_, frames_;
  uint64_t id_;
  std::filesystem::path path_;  // empty for clips made from samples
  int64_t dataOffset_ = 0;
  int bitsPerSample_ = 16;
  mutable bool decoded_ = false;
  mutable std::vector<int16_t> samples_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace pp
