// WAV files read through SDL's decoder.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>

#include "platform/audio/audio_clip.h"
#include "platform/log/log.h"

namespace pp {

namespace {

struct WavBuffer {
  Uint8* data = nullptr;
  Uint32 length = 0;
  ~WavBuffer() { SDL_FreeWAV(data); }
};

// The RIFF header's count of the bytes after it, to tell a file cut short: SDL keeps the whole
// frames present without saying so. Nothing when the file is too short to hold it.
std::optional<uint64_t> RiffBodySize(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char b[8];
  if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return std::nullopt;
  return uint64_t(b[4]) | uint64_t(b[5]) << 8 | uint64_t(b[6]) << 16 | uint64_t(b[7]) << 24;
}

// The decoded bytes as signed 16-bit samples; 8-bit data is widened exactly (x - 128) * 256.
// False, with SDL's reason in `error`, for a format SDL cannot convert.
bool ToSamples16(const SDL_AudioSpec& audio, const WavBuffer& wav, std::vector<int16_t>& out,
                 std::string& error) {
  out.clear();
  if (wav.length == 0) return true;
  if (audio.format == AUDIO_U8) {
    out.resize(wav.length);
    for (Uint32 i = 0; i < wav.length; ++i)
      out[i] = static_cast<int16_t>((wav.data[i] - 128) * 256);
    return true;
  }
  if (audio.format == AUDIO_S16SYS) {
    out.resize(wav.length / 2);
    std::memcpy(out.data(), wav.data, out.size() * 2);
    return true;
  }
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, audio.format, audio.channels, audio.freq, AUDIO_S16SYS,
                        audio.channels, audio.freq) < 0) {
    error = SDL_GetError();
    return false;
  }
  std::vector<Uint8> bytes(static_cast<size_t>(wav.length) * std::max(cvt.len_mult, 1));
  std::memcpy(bytes.data(), wav.data, wav.length);
  cvt.buf = bytes.data();
  cvt.len = static_cast<int>(wav.length);
  if (SDL_ConvertAudio(&cvt) < 0) {
    error = SDL_GetError();
    return false;
  }
  out.resize(static_cast<size_t>(cvt.len_cvt) / 2);
  std::memcpy(out.data(), bytes.data(), out.size() * 2);
  return true;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& path) {
  std::error_code ec;
  const auto fileSize = std::filesystem::file_size(path, ec);
  SDL_RWops* rw = ec ? nullptr : SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) {
    Log("sound '" + path.string() + "' cannot be opened");
    return nullptr;
  }
  SDL_AudioSpec audio;
  WavBuffer wav;
  if (!SDL_LoadWAV_RW(rw, 1, &audio, &wav.data, &wav.length)) {
    Log("sound '" + path.string() + "' rejected: " + SDL_GetError());
    return nullptr;
  }
  std::vector<int16_t> samples;
  std::string error;
  if (audio.channels < 1 || !ToSamples16(audio, wav, samples, error)) {
    Log("sound '" + path.string() +
        "' rejected: " + (error.empty() ? std::string("no channels") : error));
    return nullptr;
  }
  if (samples.size() / audio.channels > static_cast<size_t>(std::numeric_limits<int>::max())) {
    Log("sound '" + path.string() + "' rejected: too long");
    return nullptr;
  }
  auto clip = std::shared_ptr<AudioClip>(
      new AudioClip(path.stem().string(), audio.freq, audio.channels, std::move(samples)));
  if (auto body = RiffBodySize(path); body && *body + 8 > fileSize) {
    Log("sound '" + path.string() + "' is cut short; keeping the " +
        std::to_string(clip->frames()) + " frames present");
  }
  return clip;
}

}  // namespace pp
