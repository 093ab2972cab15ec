/*
 * Makes sound clips from samples in hand or from a file whose decoding can wait. OpenWav lets
 * ReadPcmHeader take rate, channels and frame count from the header, and falls back to LoadWav
 * when the header does not qualify. A clip opened by header keeps its path in `deferred_`; a
 * non-empty path there is what tells Samples() to decode first. The decoded result must match the
 * header's numbers, because callers may have relied on them already.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <fstream>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/log/log.h"

namespace pp {

namespace {

// Atomic, so clips made on different threads still get distinct ids.
uint64_t NextId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

// Little-endian whatever the host's byte order: bytes 44 AC 00 00 (hex) give 44100.
uint32_t U32(const unsigned char* b) {
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

uint16_t U16(const unsigned char* b) {
  return static_cast<uint16_t>(b[0] | b[1] << 8);
}

struct PcmHeader {
  int sampleRate = 0;
  int channels = 0;
  int frames = 0;
};

// The format and length of a plain PCM file of 8 or 16 bits whose format chunk comes before its
// data and whose data is all there: what the decoder will find, read from the header alone.
// Nothing for anything else (other formats, damage, a file cut short): the decoder judges those.
std::optional<PcmHeader> ReadPcmHeader(const std::filesystem::path& path) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  std::ifstream in(path, std::ios::binary);
  unsigned char riff[12];
  // The RIFF length leaves out its own 8-byte header, hence the + 8; a file shorter than it claims
  // is refused.
  if (ec || !in.read(reinterpret_cast<char*>(riff), sizeof riff) ||
      std::string_view(reinterpret_cast<char*>(riff), 4) != "RIFF" ||
      std::string_view(reinterpret_cast<char*>(riff) + 8, 4) != "WAVE" ||
      uint64_t(U32(riff + 4)) + 8 > size)
    return std::nullopt;
  std::optional<PcmHeader> format;
  uint64_t frameBytes = 0;
  uint64_t at = 12;
  unsigned char head[8];
  while (at + 8 <= size && in.seekg(static_cast<std::streamoff>(at)) &&
         in.read(reinterpret_cast<char*>(head), sizeof head)) {
    const std::string_view id(reinterpret_cast<char*>(head), 4);
    const uint64_t length = U32(head + 4);
    // Summed in 64 bits, so a huge 32-bit length cannot wrap around and pass.
    if (at + 8 + length > size) return std::nullopt;
    if (id == "fmt ") {
      std::array<unsigned char, 16> f{};
      if (length < f.size() || !in.read(reinterpret_cast<char*>(f.data()), f.size()))
        return std::nullopt;
      const int tag = U16(&f[0]), channels = U16(&f[2]), block = U16(&f[12]), bits = U16(&f[14]);
      const uint32_t rate = U32(&f[4]);
      // The block check ties the frame size to the format, 2 × 16 / 8 = 4 bytes for 16-bit stereo,
      // and keeps `frameBytes` above zero for the division below.
      if (tag != 1 || (bits != 8 && bits != 16) || channels < 1 || rate == 0 ||
          rate > uint32_t{std::numeric_limits<int>::max()} || block != channels * bits / 8)
        return std::nullopt;
      format = PcmHeader{static_cast<int>(rate), channels, 0};
      frameBytes = block;
    } else if (id == "data") {
      if (!format) return std::nullopt;
      const uint64_t frames = length / frameBytes;
      if (frames > static_cast<uint64_t>(std::numeric_limits<int>::max()) / 2) return std::nullopt;
      format->frames = static_cast<int>(frames);
      return format;
    }
    // Chunks are padded to an even length: one of 5 bytes moves `at` by 8 + 5 + 1 = 14.
    at += 8 + length + (length % 2);
  }
  return std::nullopt;
}

}  // namespace

// `name_` is declared before `deferred_`, so it is read from `source` before the path is moved
// away.
AudioClip::AudioClip(std::filesystem::path source, int sampleRate, int channels, int frames)
    : name_(source.stem().string()),
      sampleRate_(sampleRate),
      channels_(channels),
      frames_(frames),
      id_(NextId()),
      deferred_(std::move(source)) {}

std::shared_ptr<AudioClip> AudioClip::OpenWav(const std::filesystem::path& path) {
  const std::optional<PcmHeader> header = ReadPcmHeader(path);
  if (!header) return LoadWav(path);
  return std::shared_ptr<AudioClip>(
      new AudioClip(path, header->sampleRate, header->channels, header->frames));
}

const std::vector<int16_t>& AudioClip::Samples() const {
  if (!deferred_.empty()) DecodeDeferred();
  return samples_;
}

void AudioClip::DecodeDeferred() const {
  // Emptied before decoding, so whatever the outcome the file is tried once; clear() is needed
  // because a moved-from path need not be empty.
  const std::filesystem::path source = std::move(deferred_);
  deferred_.clear();
  const std::shared_ptr<AudioClip> decoded = LoadWav(source);
  if (decoded && decoded->sampleRate_ == sampleRate_ && decoded->channels_ == channels_ &&
      decoded->frames_ == frames_) {
    samples_ = std::move(decoded->samples_);
    return;
  }
  Log("sound '" + source.string() + "' is not what it was when the game opened it; it plays as " +
      "silence");
  // Keeps the promise of frames() × channels() samples, so callers need no failure case.
  samples_.assign(static_cast<size_t>(frames_) * static_cast<size_t>(channels_), 0);
}

// `channels` must be positive. Seven stereo samples give 3 frames, and the resize drops the
// seventh; `frames_` is set before `samples` is moved.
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
  // Both are divisors later: channels in the constructor, the rate in length().
  if (sampleRate <= 0 || channels <= 0) {
    Log("sound '" + name + "' rejected: sample rate and channel count must be positive");
    return nullptr;
  }
  return std::shared_ptr<AudioClip>(
      new AudioClip(std::move(name), sampleRate, channels, std::move(samples)));
}

}  // namespace pp
