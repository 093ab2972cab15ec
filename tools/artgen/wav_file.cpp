/*
 * Builds the 44-byte header and the samples in memory, then writes them in one go.
 */
#include "wav_file.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "recipe_json.h"

namespace pp::artgen {

namespace {

void Put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  // Lowest byte first, as WAV requires: 22050 in 4 bytes is 22 56 00 00 in hex.
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
  out.insert(out.end(), tag, tag + 4);
}

}  // namespace

void WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int rate) {
  uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // The RIFF size leaves out the tag and the size field itself, 8 of the 44 header bytes.
  Put(out, 36 + dataBytes, 4);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put(out, 16, 4);
  Put(out, 1, 2);  // PCM
  Put(out, 1, 2);  // mono
  Put(out, static_cast<uint32_t>(rate), 4);
  Put(out, static_cast<uint32_t>(rate * 2), 4);
  Put(out, 2, 2);
  Put(out, 16, 2);
  PutTag(out, "data");
  Put(out, dataBytes, 4);
  for (float s : samples) {
    long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    // Going through int16_t keeps the two's complement bits: -1 becomes 0xFFFF.
    Put(out, static_cast<uint32_t>(static_cast<int16_t>(v)) & 0xFFFFu, 2);
  }
  std::ofstream f(file, std::ios::binary);
  f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  // A failed open also leaves the stream in a failed state, so it is caught here.
  if (!f) throw RecipeError("cannot write " + file.string());
}

}  // namespace pp::artgen
