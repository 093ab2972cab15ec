/*
 * Plays clips on SDL_mixer channels, converting each clip to the device's format on its first Play
 * and keeping the result by clip id. Play picks an idle channel, gives it the whole chunk or a
 * partial one, and records a new voice id there. The other calls find the channel again through
 * ChannelOf, so an ended or replaced voice is ignored. Chunks point into byte vectors owned here,
 * which must stay unchanged while their chunk can play.
 */
#include "platform/audio/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/audio/silent_backend.h"
#include "platform/log/log.h"
#include "platform/log/quiet_stderr.h"

namespace pp {

namespace {

// SDL_mixer's state is global to the process, so this flag refuses a second instance; the
// destructor clears it for a later Open.
bool g_open = false;

constexpr int kInitialChannels = 8;

// Scales 0..1 to SDL_mixer's 0..128, so 0.5 becomes 64.
int MixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(std::string* why) {
  auto refuse = [why](std::string reason) -> std::unique_ptr<SdlMixerBackend> {
    if (why)
      *why = std::move(reason);
    else
      Log("audio: " + reason);
    return nullptr;
  };
  if (g_open) return refuse("the mixer is already open");
  {
    // The sound libraries' own complaints about a missing device stay off the terminal; what
    // went wrong is in SDL's error, logged once.
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
      return refuse(std::string("cannot start SDL audio: ") + SDL_GetError());
    // Without a device SDL audio stays started: stopping it now would wait (up to 100 ms) for
    // the ALSA driver's device watcher to wake, and the game's start waits for this answer.
    // Started with no device it costs nothing, and a later Open starts it once more.
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, AUDIO_S16SYS, 2, 1024) != 0)
      return refuse(std::string("cannot open the audio device: ") + Mix_GetError());
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  // The device may have settled on other values than those requested, and conversion must aim at
  // the actual ones.
  Mix_QuerySpec(&rate, &format, &channels);
  Mix_AllocateChannels(kInitialChannels);
  g_open = true;
  Log("audio: " + std::string(SDL_GetCurrentAudioDriver()) + " driver, " + std::to_string(rate) +
      " Hz, " + std::to_string(channels) + " channels");
  return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend(rate, format, channels));
}

std::unique_ptr<IAudioBackend> SdlMixerBackend::OpenOrSilent() {
  std::string why;
  if (auto mixer = Open(&why)) return mixer;
  Log("audio: " + why + "; playing silently");
  return std::make_unique<SilentBackend>();
}

// `frameBytes_` is one sample for every device channel: 16-bit stereo gives 16 / 8 * 2 = 4.
SdlMixerBackend::SdlMixerBackend(int rate, uint16_t format, int channels)
    : deviceRate_(rate),
      deviceFormat_(format),
      deviceChannels_(channels),
      frameBytes_(SDL_AUDIO_BITSIZE(format) / 8 * channels),
      channels_(kInitialChannels) {}

// Channels are halted first so that nothing is still reading the chunks, then the chunks are freed
// while the mixer is open. The sample bytes belong to the vectors, not to the chunks.
SdlMixerBackend::~SdlMixerBackend() {
  Mix_HaltChannel(-1);
  for (auto& ch : channels_) Release(ch);
  for (auto& [id, c] : clips_) {
    if (c.chunk) Mix_FreeChunk(c.chunk);
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_open = false;
}

const SdlMixerBackend::Converted* SdlMixerBackend::Convert(const AudioClip& clip) {
  // A failed conversion leaves its entry with a null chunk, so later calls return null without
  // converting again. Map entries stay at their address when the map grows, so the returned
  // pointer stays good.
  auto [it, added] = clips_.try_emplace(clip.id());
  Converted& c = it->second;
  if (added) {
    c.bytes = ToDeviceFormat(clip);
    // Cut to whole frames: 10 bytes at 4 per frame become 8.
    c.bytes.resize(c.bytes.size() / frameBytes_ * frameBytes_);
    if (!c.bytes.empty()) {
      c.chunk = Mix_QuickLoad_RAW(c.bytes.data(), static_cast<Uint32>(c.bytes.size()));
    }
    // A 24000 Hz clip on a 48000 Hz device gives 2.
    c.frameRatio = static_cast<double>(deviceRate_) / clip.sampleRate();
  }
  return c.chunk ? &c : nullptr;
}

std::vector<uint8_t> SdlMixerBackend::ToDeviceFormat(const AudioClip& clip) const {
  const auto& samples = clip.Samples();
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels()), clip.sampleRate(),
                        deviceFormat_, static_cast<Uint8>(deviceChannels_), deviceRate_) < 0) {
    Log("audio: cannot convert sound '" + clip.name() + "': " + SDL_GetError());
    return {};
  }
  const size_t size = samples.size() * sizeof(int16_t);
  // SDL converts in place, so the buffer must hold the largest intermediate size, `len_mult` times
  // the input.
  std::vector<uint8_t> bytes(size * static_cast<size_t>(std::max(cvt.len_mult, 1)));
  if (size == 0) return {};
  std::memcpy(bytes.data(), samples.data(), size);
  if (!cvt.needed) return bytes;
  cvt.buf = bytes.data();
  cvt.len = static_cast<int>(size);
  if (SDL_ConvertAudio(&cvt) != 0) {
    Log("audio: cannot convert sound '" + clip.name() + "': " + SDL_GetError());
    return {};
  }
  // The converted length can be less than the room reserved.
  bytes.resize(static_cast<size_t>(cvt.len_cvt));
  return bytes;
}

Mix_Chunk* SdlMixerBackend::PartialChunk(Channel& ch, const Converted& c, int startFrame,
                                         bool loop) {
  const size_t total = c.bytes.size();
  // With ratio 2 and 4-byte frames, start frame 100 is byte 800. A start past the end is held to
  // the last frame, so the chunk is never empty; `total` is at least one frame because Convert
  // gives no chunk for empty bytes.
  const size_t offset =
      std::min(total - frameBytes_, static_cast<size_t>(std::llround(startFrame * c.frameRatio)) *
                                        static_cast<size_t>(frameBytes_));
  const uint8_t* start = c.bytes.data() + offset;
  size_t length = total - offset;
  if (loop) {
    // The clip rotated to begin at the start frame loops exactly like the clip itself.
    ch.rotated.assign(start, c.bytes.data() + total);
    // Frames A B C D started at C become C D A B.
    ch.rotated.insert(ch.rotated.end(), c.bytes.data(), start);
    start = ch.rotated.data();
    length = total;
  }
  ch.partial = Mix_QuickLoad_RAW(const_cast<uint8_t*>(start), static_cast<Uint32>(length));
  return ch.partial;
}

int SdlMixerBackend::FreeChannel() {
  for (size_t i = 0; i < channels_.size(); ++i) {
    // A paused channel still counts as playing here, so its voice is not displaced.
    if (!Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
  }
  const int index = static_cast<int>(channels_.size());
  // Doubling from 8 to 16 makes index 8 the first new channel. Moving a Channel keeps the buffer
  // of `rotated` in place, so chunks already playing from it stay valid.
  channels_.resize(channels_.size() * 2);
  Mix_AllocateChannels(static_cast<int>(channels_.size()));
  return index;
}

// The chunk is freed before the bytes it may point to are cleared.
void SdlMixerBackend::Release(Channel& ch) {
  if (ch.partial) Mix_FreeChunk(ch.partial);
  ch.partial = nullptr;
  ch.rotated.clear();
  ch.voice = kNoVoice;
}

VoiceId SdlMixerBackend::Play(const AudioClip& clip, int startFrame, bool loop, float volume) {
  const Converted* c = Convert(clip);
  if (!c) return kNoVoice;
  const int index = FreeChannel();
  // Taken only after FreeChannel, which may resize `channels_` and move its elements.
  Channel& ch = channels_[index];
  // A voice that ended by itself still has its partial chunk here.
  Release(ch);
  Mix_Chunk* chunk = startFrame > 0 ? PartialChunk(ch, *c, startFrame, loop) : c->chunk;
  Mix_Volume(index, MixVolume(volume));
  if (!chunk || Mix_PlayChannel(index, chunk, loop ? -1 : 0) < 0) {
    Log("audio: cannot play sound '" + clip.name() + "': " + Mix_GetError());
    Release(ch);
    return kNoVoice;
  }
  ch.voice = nextVoice_++;
  // When the counter wraps around, the value that means no voice is skipped.
  if (nextVoice_ == kNoVoice) ++nextVoice_;
  return ch.voice;
}

// A channel keeps its voice id after the sound ends, so a match counts only while the mixer still
// reports the channel as playing or paused.
int SdlMixerBackend::ChannelOf(VoiceId voice) const {
  if (voice == kNoVoice) return -1;
  for (size_t i = 0; i < channels_.size(); ++i) {
    if (channels_[i].voice == voice)
      return Mix_Playing(static_cast<int>(i)) ? static_cast<int>(i) : -1;
  }
  return -1;
}

void SdlMixerBackend::Pause(VoiceId voice) {
  if (int i = ChannelOf(voice); i >= 0) Mix_Pause(i);
}

void SdlMixerBackend::Resume(VoiceId voice) {
  if (int i = ChannelOf(voice); i >= 0) Mix_Resume(i);
}

void SdlMixerBackend::Stop(VoiceId voice) {
  if (int i = ChannelOf(voice); i >= 0) {
    // Halted before Release, which frees what the channel was playing.
    Mix_HaltChannel(i);
    Release(channels_[i]);
  }
}

void SdlMixerBackend::SetVolume(VoiceId voice, float volume) {
  if (int i = ChannelOf(voice); i >= 0) {
    Mix_Volume(i, MixVolume(volume));
  }
}

bool SdlMixerBackend::IsVoiceActive(VoiceId voice) const {
  return ChannelOf(voice) >= 0;
}

}  // namespace pp
