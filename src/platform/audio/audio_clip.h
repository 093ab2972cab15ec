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
  // Decodes a WAV file (integer PCM of 8, 16, 24 or 32 bits, or 32-bit float) to 16-bit
  // samples. A missing, malformed or unsupported file is logged with its
  // reason and gives null; a file cut short keeps the whole frames present, with a line.
  static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& path);
  // The same for a sound that may never be heard: of a whole plain 8- or 16-bit PCM file only
  // the header is read now, and the samples are decoded (by LoadWav) the first time they are
  // asked for, so a run that plays nothing decodes nothing. Any other file is loaded at once.
  // A file that has gone or changed by then plays as silence of the same length, with a line.
  static std::shared_ptr<AudioClip> OpenWav(const std::filesystem::path& path);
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

  // Interleaved samples, frames() × channels() of them. A clip from OpenWav decodes them on the
  // first call, which must not race with another.
  const std::vector<int16_t>& Samples() const;

 private:
  AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);
  // A clip whose samples are decoded from `source` when first asked for.
  AudioClip(std::filesystem::path source, int sampleRate, int channels, int frames);
  void DecodeDeferred() const;

  std::string name_;
  int sampleRate_, channels_, frames_;
  uint64_t id_;
  mutable std::vector<int16_t> samples_;
  mutable std::filesystem::path deferred_;  // not yet decoded from this file
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace pp
