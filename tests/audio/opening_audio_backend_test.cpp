// The sound backend opened on another thread while the program starts: the caller goes on at
// once, FinishOpening (or the first call) waits for it, and then the opened backend answers.
#include "platform/audio/opening_audio_backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "platform/audio/silent_backend.h"

namespace pp {
namespace {

// Counts what reaches it; every voice it starts stays active.
class CountingBackend final : public IAudioBackend {
 public:
  VoiceId Play(const AudioClip&, int, bool, float) override { return ++plays; }
  void Pause(VoiceId) override {}
  void Resume(VoiceId) override {}
  void Stop(VoiceId) override { ++stops; }
  void SetVolume(VoiceId, float) override {}
  bool IsVoiceActive(VoiceId voice) const override { return voice != kNoVoice; }
  VoiceId plays = 0;
  int stops = 0;
};

TEST(OpeningAudioBackend, OpensElsewhereAndFinishingWaitsForIt) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<std::thread::id> openedOn;
  CountingBackend* opened = nullptr;  // read after FinishOpening, which waited for it
  OpeningAudioBackend audio([&]() -> std::unique_ptr<IAudioBackend> {
    openedOn.set_value(std::this_thread::get_id());
    released.wait();  // a slow sound device: the constructor has returned meanwhile
    auto backend = std::make_unique<CountingBackend>();
    opened = backend.get();
    return backend;
  });
  EXPECT_NE(openedOn.get_future().get(), std::this_thread::get_id());
  std::thread releaser([&release] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    release.set_value();
  });
  audio.FinishOpening();
  releaser.join();
  ASSERT_NE(opened, nullptr);
  auto clip = AudioClip::FromSamples("beep", 8000, {1, 2, 3});
  const VoiceId voice = audio.Play(*clip, 0, false, 1);
  EXPECT_EQ(opened->plays, 1u);
  EXPECT_TRUE(audio.IsVoiceActive(voice));
  audio.Stop(voice);
  EXPECT_EQ(opened->stops, 1);
}

TEST(OpeningAudioBackend, NoBackendOpenedPlaysSilently) {
  OpeningAudioBackend audio([]() -> std::unique_ptr<IAudioBackend> { return nullptr; });
  auto clip = AudioClip::FromSamples("beep", 8000, {1, 2, 3});
  EXPECT_EQ(audio.Play(*clip, 0, false, 1), kNoVoice) << "the first call waits, then is silent";
}

}  // namespace
}  // namespace pp
