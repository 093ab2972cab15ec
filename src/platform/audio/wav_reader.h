#pragma once
// Reading RIFF/WAVE files of integer PCM (8 or 16 bits): the header alone, or the samples.
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace pp {

struct WavFormat {
  int sampleRate = 0;
  int channels = 0;
  int bitsPerSample = 0;          // 8 (unsigned) or 16 (signed)
  std::streamoff dataOffset = 0;  // where the first sample starts
  int64_t frames = 0;             // whole frames present in the file
  bool truncated = false;         // the data chunk claims more bytes than the file holds
};

// Walks the chunks up to the data chunk without reading any sample. `fileSize` bounds the data.
// On a malformed or unsupported file returns nothing and sets `error` to the reason.
std::optional<WavFormat> ReadWavFormat(std::istream& in, int64_t fileSize, std::string& error);

// Reads every frame as interleaved signed 16-bit samples (8-bit data is widened). Returns an
// empty vector when the stream cannot supply them.
std::vector<int16_t> ReadWavSamples(std::istream& in, const WavFormat& format);

}  // namespace pp
