// WAV files read by a small RIFF reader of our own (no SDL, so a headless run loads no sound
// library): integer PCM of 8, 16, 24 or 32 bits and 32-bit float, to 16-bit samples.
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/log/log.h"

namespace pp {
namespace {

// Builds the value from the last byte down, so the result does not depend on the host's byte
// order: the bytes 34 12 (hex) give 0x1234. Nothing is checked here; the caller must know that the
// bytes exist, and more than four would shift the first ones out.
uint32_t Le(const unsigned char* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

struct WavFormat {
  int tag = 0, channels = 0, rate = 0, bits = 0;
};

// One sample of `bits` at `p` as a 16-bit one; 8-bit data is unsigned, the rest signed.
int16_t Sample16(const WavFormat& f, const unsigned char* p) {
  if (f.tag == 3) {
    float x;
    std::memcpy(&x, p, 4);
    // NaN and both infinities become silence, as lround has no defined result for them.
    if (!std::isfinite(x)) x = 0;
    // Clamping comes before scaling, so 1.5 gives 32767 instead of overflowing, and -1 gives
    // -32767.
    return static_cast<int16_t>(std::lround(std::fmax(-1.0f, std::fmin(1.0f, x)) * 32767.0f));
  }
  // Byte 0 gives -32768, 128 gives 0 and 255 gives 32512.
  if (f.bits == 8) return static_cast<int16_t>((p[0] - 128) * 256);
  // The two most significant bytes of a little-endian signed sample.
  return static_cast<int16_t>(Le(p + f.bits / 8 - 2, 2));
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log("sound '" + path.string() + "' cannot be opened");
    return nullptr;
  }
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto* b = reinterpret_cast<const unsigned char*>(file.data());
  auto reject = [&](std::string_view why) {
    Log("sound '" + path.string() + "' rejected: " + std::string(why));
    return nullptr;
  };
  // The size test must come first: compare throws when its start lies past the end, and the size
  // field read below needs these bytes.
  if (file.size() < 12 || file.compare(0, 4, "RIFF") != 0 || file.compare(8, 4, "WAVE") != 0)
    return reject("not a RIFF WAVE file");
  WavFormat f;
  size_t at = 12, dataAt = 0, dataSize = 0;
  // The 64-bit 8 keeps a size field near 2^32 from wrapping in the sum.
  bool cutShort = Le(b + 4, 4) + 8ull > file.size();
  while (at + 8 <= file.size()) {
    const uint32_t size = Le(b + at + 4, 4);
    const size_t body = at + 8;
    // A chunk may claim more than the file holds. The loop condition keeps body within the file,
    // so the subtraction cannot go below zero.
    const size_t present = std::min<size_t>(size, file.size() - body);
    if (file.compare(at, 4, "fmt ") == 0 && present >= 16) {
      f.tag = static_cast<int>(Le(b + body, 2));
      f.channels = static_cast<int>(Le(b + body + 2, 2));
      f.rate = static_cast<int>(Le(b + body + 4, 4));
      f.bits = static_cast<int>(Le(b + body + 14, 2));
      // The second tag ends at byte 26 of the chunk. In a shorter chunk the tag stays as it is and
      // the file is rejected as unsupported.
      if (f.tag == 0xFFFE && present >= 26) f.tag = static_cast<int>(Le(b + body + 24, 2));
    } else if (file.compare(at, 4, "data") == 0) {
      dataAt = body;
      dataSize = present;
      cutShort = cutShort || present < size;
      // The walk ends at the first data chunk, so a format chunk has to come before it.
      break;
    }
    // Chunks are padded to an even length: one at 12 with size 5 has its body at 20, and the next
    // starts at 26.
    at = body + size + (size & 1);
  }
  const bool pcm = f.tag == 1 && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  if (!pcm && !(f.tag == 3 && f.bits == 32)) return reject("unsupported sample format");
  if (f.channels < 1 || f.rate <= 0) return reject("no channels");
  // Zero can stand for "not found" because a chunk body starts at 20 or later.
  if (dataAt == 0) return reject("no sample data");
  const size_t frameBytes = static_cast<size_t>(f.channels) * static_cast<size_t>(f.bits / 8);
  // The checks above make frameBytes at least 1. A partial last frame is dropped: 10 bytes of
  // 16-bit stereo make 2 frames.
  const size_t frames = dataSize / frameBytes;
  if (frames > static_cast<size_t>(std::numeric_limits<int>::max())) return reject("too long");
  std::vector<int16_t> samples(frames * static_cast<size_t>(f.channels));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = Sample16(f, b + dataAt + i * static_cast<size_t>(f.bits / 8));
  auto clip = std::shared_ptr<AudioClip>(
      new AudioClip(path.stem().string(), f.rate, f.channels, std::move(samples)));
  if (cutShort)
    Log("sound '" + path.string() + "' is cut short; keeping the " +
        std::to_string(clip->frames()) + " frames present");
  return clip;
}

}  // namespace pp
