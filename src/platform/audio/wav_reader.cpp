/*
 * Reads WAV data in two steps. ReadWavFormat walks the chunks up to the sample data and records
 * its layout and position without reading a sample; ReadWavSamples then seeks there and decodes to
 * 16 bits. The format chunk must come before the data chunk, because the frame size is needed to
 * count frames.
 */
#include "platform/audio/wav_reader.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace pp {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// WAV numbers are little-endian, and building them from bytes gives the same value on any host.
uint32_t U32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t U16(const unsigned char* p) {
  return uint16_t(p[0] | p[1] << 8);
}

template <size_t N>
bool ReadBytes(std::istream& in, std::array<unsigned char, N>& out) {
  return static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), N));
}

// Fills `f` from a "fmt " chunk of `size` bytes; the stream stands at its body.
bool ReadFmt(std::istream& in, uint32_t size, WavFormat& f, std::string& error) {
  // 26 bytes reach just past the sub-format's first two bytes at offset 24. A plain 16-byte chunk
  // leaves the rest zero.
  std::array<unsigned char, 26> b{};
  if (size < 16 || !in.read(reinterpret_cast<char*>(b.data()), size < 26 ? size : 26)) {
    error = "format chunk is too short";
    return false;
  }
  uint16_t tag = U16(&b[0]);
  // WAVE_FORMAT_EXTENSIBLE names the real format in the first two bytes of its sub-format GUID.
  if (tag == kFormatExtensible && size >= 26) tag = U16(&b[24]);
  f.channels = U16(&b[2]);
  // A rate too large for int turns negative here and fails the lower bound below.
  f.sampleRate = static_cast<int>(U32(&b[4]));
  const uint16_t blockAlign = U16(&b[12]);
  f.bitsPerSample = U16(&b[14]);
  if (tag != kFormatPcm) {
    error = "unsupported sample format " + std::to_string(tag) + " (integer PCM only)";
  } else if (f.bitsPerSample != 8 && f.bitsPerSample != 16) {
    error = "unsupported " + std::to_string(f.bitsPerSample) + "-bit samples (8 or 16 only)";
  } else if (f.channels < 1 || f.channels > 8) {
    error = "unsupported channel count " + std::to_string(f.channels);
  } else if (f.sampleRate < 1000 || f.sampleRate > 384000) {
    error = "unsupported sample rate " + std::to_string(f.sampleRate);
  } else if (blockAlign != f.channels * f.bitsPerSample / 8) {
    error = "block size " + std::to_string(blockAlign) + " does not match the format";
  }
  // Success is judged by the message alone, so `error` has to be empty on entry.
  return error.empty();
}

}  // namespace

std::optional<WavFormat> ReadWavFormat(std::istream& in, int64_t fileSize, std::string& error) {
  std::array<unsigned char, 12> riff{};
  if (!ReadBytes(in, riff) || std::memcmp(riff.data(), "RIFF", 4) != 0 ||
      std::memcmp(riff.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return std::nullopt;
  }
  WavFormat f;
  bool haveFmt = false;
  std::array<unsigned char, 8> chunk{};
  while (ReadBytes(in, chunk)) {
    const uint32_t size = U32(&chunk[4]);
    const std::streamoff body = in.tellg();
    if (std::memcmp(chunk.data(), "fmt ", 4) == 0) {
      if (!ReadFmt(in, size, f, error)) return std::nullopt;
      haveFmt = true;
    } else if (std::memcmp(chunk.data(), "data", 4) == 0) {
      if (!haveFmt) {
        error = "data chunk before the format chunk";
        return std::nullopt;
      }
      // The chunk's size may claim more than the file holds, so the smaller count wins: size 1000
      // with 402 bytes present and 4-byte frames gives 100 frames, marked truncated. The divisor
      // is not zero, since ReadFmt has checked both factors.
      const int64_t present = std::max<int64_t>(0, fileSize - body);
      f.truncated = size > present;
      f.dataOffset = body;
      f.frames = std::min<int64_t>(size, present) / (f.channels * f.bitsPerSample / 8);
      return f;
    }
    // Chunks are padded to an even length.
    in.seekg(body + size + (size & 1));
  }
  error = haveFmt ? "no data chunk" : "no format chunk";
  return std::nullopt;
}

// Expects a format that ReadWavFormat returned for this same stream. An empty result means either
// no frames or a read that came up short.
std::vector<int16_t> ReadWavSamples(std::istream& in, const WavFormat& format) {
  const int64_t count = format.frames * format.channels;
  const int bytesPerSample = format.bitsPerSample / 8;
  std::vector<unsigned char> raw(static_cast<size_t>(count * bytesPerSample));
  in.seekg(format.dataOffset);
  if (!in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size()))) {
    return {};
  }
  std::vector<int16_t> samples(static_cast<size_t>(count));
  for (size_t i = 0; i < samples.size(); ++i) {
    // 16-bit data is taken as it is; 8-bit data is unsigned around 128, so 200 becomes 72 * 256 =
    // 18432.
    samples[i] = bytesPerSample == 2 ? static_cast<int16_t>(U16(&raw[2 * i]))
                                     : static_cast<int16_t>((raw[i] - 128) * 256);
  }
  return samples;
}

}  // namespace pp
