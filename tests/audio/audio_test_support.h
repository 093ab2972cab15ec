/*
 * Composes WAV files as strings: the two integer writers append fields, Chunk frames a body, and
 * Riff wraps the finished chunks. TempDir and LogCapture act in their constructors and undo it in
 * their destructors, so a test must keep them in scope for as long as it needs the folder or the
 * log lines.
 */
#pragma once
// WAV files built byte by byte, a temporary folder and a log capture for the audio tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log/log.h"

namespace pp::test {

// Low byte first, as WAV requires on any host: 1000 is 0x03E8 and becomes E8 03.
inline void PutU16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}

inline void PutU32(std::string& s, uint32_t v) {
  PutU16(s, static_cast<uint16_t>(v & 0xFFFF));
  PutU16(s, static_cast<uint16_t>(v >> 16));
}

inline std::string Chunk(std::string_view id, const std::string& body) {
  std::string s(id);
  PutU32(s, static_cast<uint32_t>(body.size()));
  s += body;
  // The padding keeps the next chunk on an even offset and is not counted in the size field: a
  // 3-byte body stores 3 but takes 8 + 3 + 1 = 12 bytes.
  if (body.size() % 2) s += '\0';
  return s;
}

inline std::string FmtBody(uint16_t tag, int channels, int rate, int bits) {
  std::string b;
  PutU16(b, tag);
  PutU16(b, static_cast<uint16_t>(channels));
  PutU32(b, static_cast<uint32_t>(rate));
  // Bytes per second, then bytes per frame: 44100 Hz, 2 channels and 16 bits give 176400 and 4.
  PutU32(b, static_cast<uint32_t>(rate * channels * bits / 8));
  PutU16(b, static_cast<uint16_t>(channels * bits / 8));
  PutU16(b, static_cast<uint16_t>(bits));
  return b;
}

inline std::string Samples16(const std::vector<int16_t>& samples) {
  std::string b;
  for (int16_t v : samples) PutU16(b, static_cast<uint16_t>(v));
  return b;
}

inline std::string Riff(const std::string& chunks) {
  std::string s = "RIFF";
  // The 4 counts "WAVE"; "RIFF" and the size field itself are left out.
  PutU32(s, static_cast<uint32_t>(4 + chunks.size()));
  return s + "WAVE" + chunks;
}

// A 16-bit PCM file.
inline std::string Wav16(int rate, int channels, const std::vector<int16_t>& samples) {
  return Riff(Chunk("fmt ", FmtBody(1, channels, rate, 16)) + Chunk("data", Samples16(samples)));
}

class TempDir {
 public:
  TempDir()
      : path_(std::filesystem::path(::testing::TempDir()) /
              ("pp_audio_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++))) {
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::filesystem::path Write(const std::string& name, const std::string& bytes) const {
    auto p = path_ / name;
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  static inline int counter_ = 0;
  std::filesystem::path path_;
};

struct LogCapture {
  std::vector<std::string> lines;
  LogCapture() {
    // The sink holds this object's address, so a capture must stay where it was built until its
    // destructor clears the sink.
    SetLogSink([this](std::string_view l) { lines.emplace_back(l); });
  }
  ~LogCapture() { SetLogSink(nullptr); }
};

}  // namespace pp::test
