#include "platform/audio/sdl_mixer_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "audio_test_support.h"
#include "platform/audio/audio_module.h"
#include "platform/audio/audio_playback.h"
#include "platform/audio/silent_backend.h"
#include "platform/log/quiet_stderr.h"

namespace pp {
namespace {

// Ten seconds of sound, so no voice ends by itself while a test runs.
std::shared_ptr<AudioClip> LongClip(int rate, int channels) {
  // Samples are interleaved, so the count is frames times channels: 44100 Hz in stereo gives
  // 882000 samples for 441000 frames.
  return AudioClip::FromSamples("long", rate, std::vector<int16_t>(10 * rate * channels, 1000),
                                channels);
}

class SdlMixerBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be set before Open, which is when the driver is chosen; the 1 overwrites a value
    // already in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    backend_ = SdlMixerBackend::Open();
    ASSERT_TRUE(backend_) << "the dummy driver needs no sound card";
  }
  std::unique_ptr<SdlMixerBackend> backend_;
};

TEST_F(SdlMixerBackendTest, VoicesFollowPlayPauseResumeAndStop) {
  auto clip = LongClip(22050, 1);  // converted to the device's rate and channels
  VoiceId v = backend_->Play(*clip, 0, false, 0.5f);
  ASSERT_NE(v, kNoVoice);
  EXPECT_TRUE(backend_->IsVoiceActive(v));
  backend_->Pause(v);
  EXPECT_TRUE(backend_->IsVoiceActive(v)) << "a paused voice still exists";
  backend_->Resume(v);
  backend_->SetVolume(v, 2);
  EXPECT_TRUE(backend_->IsVoiceActive(v));
  backend_->Stop(v);
  EXPECT_FALSE(backend_->IsVoiceActive(v));
  backend_->Stop(v);  // stale voices are ignored
  backend_->Pause(kNoVoice);
  EXPECT_FALSE(backend_->IsVoiceActive(kNoVoice));
}

TEST_F(SdlMixerBackendTest, StartsPartWayInAndGrowsChannelsOnDemand) {
  auto clip = LongClip(44100, 2);
  std::vector<VoiceId> voices;
  // Frame 220500 is 5 s into the clip at 44100 Hz, half of its length.
  voices.push_back(backend_->Play(*clip, 220500, false, 1));
  voices.push_back(backend_->Play(*clip, 220500, true, 1));
  voices.push_back(backend_->Play(*clip, clip->frames() + 50, false, 1));  // clamped to the end
  for (int i = 0; i < 10; ++i) voices.push_back(backend_->Play(*clip, 0, i % 2 == 0, 1));
  // 3 + 10 voices are held at once and each needs a channel of its own, hence at least 13.
  EXPECT_GE(backend_->channelCount(), 13);
  for (VoiceId v : voices) {
    EXPECT_NE(v, kNoVoice);
    EXPECT_TRUE(backend_->IsVoiceActive(v)) << v;
  }
  for (VoiceId v : voices) backend_->Stop(v);
  // Freed channels are reused before new ones are added.
  const int channels = backend_->channelCount();
  // Five voices fit into the channels just freed, so the count must not move.
  for (int i = 0; i < 5; ++i) backend_->Play(*clip, 100, true, 1);
  EXPECT_EQ(backend_->channelCount(), channels);
}

TEST_F(SdlMixerBackendTest, PlaysAFileDecodedAtLoadingAndNoVoiceForAnEmptyOne) {
  test::TempDir dir;
  auto clip = AudioClip::LoadWav(
      dir.Write("knife.wav", test::Wav16(11025, 1, std::vector<int16_t>(110250, 500))));
  auto empty = AudioClip::LoadWav(dir.Write("empty.wav", test::Wav16(11025, 1, {})));
  ASSERT_TRUE(clip && empty);
  // With the file gone, a backend that read it at play time would fail on the next call.
  std::filesystem::remove(dir.path() / "knife.wav");
  EXPECT_NE(backend_->Play(*clip, 0, false, 1), kNoVoice) << "the samples are in memory";
  // A clip without frames yields kNoVoice, not a voice that ends at once.
  EXPECT_EQ(backend_->Play(*empty, 0, false, 1), kNoVoice);
}

TEST_F(SdlMixerBackendTest, DrivesAPlaybackThroughItsStates) {
  AudioPlayback source(*backend_);
  source.SetClip(LongClip(22050, 1));
  source.Play();
  source.Advance(1);
  source.Pause();
  source.SetTimeSamples(source.timeSamples());
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  // One second counts in the clip's own rate, 22050, whatever rate the device runs at.
  EXPECT_EQ(source.timeSamples(), 22050);
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(SdlMixerBackendTest, OnlyOneMixerAtATime) {
  test::LogCapture log;
  // The fixture's backend still holds the mixer, so this attempt returns null and logs a single
  // line.
  EXPECT_EQ(SdlMixerBackend::Open(), nullptr);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("already open"), std::string::npos);
}

TEST(SdlMixerFallback, AnUnusableDeviceFallsBackToSilence) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  test::LogCapture log;
  auto backend = SdlMixerBackend::OpenOrSilent();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_TRUE(backend);
  EXPECT_NE(dynamic_cast<SilentBackend*>(backend.get()), nullptr);
  ASSERT_EQ(log.lines.size(), 1u) << "one line says what happened";
  EXPECT_EQ(log.lines[0].rfind("audio: cannot", 0), 0u) << log.lines[0];
  EXPECT_NE(log.lines[0].find("; playing silently"), std::string::npos) << log.lines[0];
}

// The game's own way to sound: through the module beside the program, whose log lines land in
// the game's log.
TEST(SoundModule, OpensTheDeviceThroughTheModuleAndLogsIntoTheGamesLog) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  test::LogCapture log;
  std::string why;
  std::unique_ptr<IAudioBackend> backend = OpenAudioModule(&why);
  ASSERT_TRUE(backend) << why;
  const VoiceId voice = backend->Play(*LongClip(22050, 1), 0, false, 1);
  EXPECT_TRUE(backend->IsVoiceActive(voice));
  backend->Stop(voice);
  EXPECT_FALSE(backend->IsVoiceActive(voice));
  ASSERT_FALSE(log.lines.empty());
  EXPECT_EQ(log.lines[0].rfind("audio: dummy driver", 0), 0u) << log.lines[0];
  backend.reset();
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_FALSE(OpenAudioModule(&why));
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_NE(why.find("cannot"), std::string::npos) << why;
}

TEST(QuietStderr, HidesWhatIsWrittenMeanwhileAndRestoresStandardError) {
  ::testing::internal::CaptureStderr();
  std::fputs("before\n", stderr);
  {
    QuietStderr quiet;
    std::fputs("ALSA lib pcm.c: Unknown PCM default\n", stderr);
  }
  std::fputs("after\n", stderr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "before\nafter\n");
}

// A device that cannot be opened (the disk driver's file has nowhere to go) is refused with the
// reason, and SDL audio is left started: stopping it would make the game's start wait for the
// ALSA driver's device watcher. A later Open still works once a device can be had.
TEST(SdlMixerBackendNoDevice, IsRefusedWithoutStoppingSdlAudio) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/nonexistent/folder/sound.raw", 1);
  std::string why;
  EXPECT_EQ(SdlMixerBackend::Open(&why), nullptr);
  EXPECT_NE(why.find("cannot open the audio device"), std::string::npos) << why;
  EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  while (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  unsetenv("SDL_DISKAUDIOFILE");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_NE(SdlMixerBackend::Open(), nullptr);
}

}  // namespace
}  // namespace pp
