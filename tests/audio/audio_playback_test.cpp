/*
 * Drives AudioPlayback with hand-fed time and checks two sides of it after each step: the position
 * and playing flag it reports, and the exact calls it makes on its backend. The fixture ties one
 * source to a recording backend, so a typical test sets options, calls Play and Advance, then
 * compares the drained call list. Voice numbers in the expected strings tell whether a voice was
 * kept or replaced. The last test runs the same kind of timeline on SilentBackend, with a clip
 * read from a WAV file.
 */
#include "platform/audio/audio_playback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio_test_support.h"
#include "platform/audio/silent_backend.h"

namespace pp {
namespace {

// Records every call; voices are numbered from 1 and stay active until stopped.
class RecordingBackend : public IAudioBackend {
 public:
  std::vector<std::string> calls;
  std::vector<VoiceId> active;

  VoiceId Play(const AudioClip& clip, int startFrame, bool loop, float volume) override {
    // to_string prints six decimals, so four characters keep two of them: 0.25 gives "0.250000"
    // and then "0.25". This holds for volumes from 0 up to below 10.
    calls.push_back("Play " + clip.name() + " @" + std::to_string(startFrame) +
                    (loop ? " loop" : "") + " vol " + std::to_string(volume).substr(0, 4));
    active.push_back(++last_);
    return last_;
  }
  void Pause(VoiceId v) override { Record("Pause", v); }
  void Resume(VoiceId v) override { Record("Resume", v); }
  void Stop(VoiceId v) override {
    // A stop without a voice leaves no entry, so the expected lists hold only stops that concern a
    // real voice.
    if (v == kNoVoice) return;
    Record("Stop", v);
    std::erase(active, v);
  }
  void SetVolume(VoiceId v, float volume) override {
    if (v != kNoVoice) Record("Volume " + std::to_string(volume).substr(0, 4), v);
  }
  bool IsVoiceActive(VoiceId v) const override {
    return std::find(active.begin(), active.end(), v) != active.end();
  }
  // Empties the list as it returns it, so the next expectation sees only later calls. Tests also
  // call it just to discard what came before.
  std::vector<std::string> Take() { return std::exchange(calls, {}); }

 private:
  void Record(const std::string& what, VoiceId v) {
    calls.push_back(what + " " + std::to_string(v));
  }
  VoiceId last_ = 0;
};

using Calls = std::vector<std::string>;

class AudioPlaybackTest : public ::testing::Test {
 protected:
  AudioPlaybackTest() {
    // 5 s at 1000 frames per second.
    source_.SetClip(AudioClip::FromSamples("warn", 1000, std::vector<int16_t>(5000)));
  }
  // Declared before source_, which refers to it: members are destroyed in reverse order, so the
  // backend is still alive when the source's destructor stops its voice.
  RecordingBackend backend_;
  AudioPlayback source_{backend_};
};

TEST_F(AudioPlaybackTest, PausedPositionIsWherePlayResumes) {
  source_.Play();
  source_.Advance(1.25f);
  EXPECT_TRUE(source_.isPlaying());
  EXPECT_EQ(source_.timeSamples(), 1250);
  source_.Pause();
  EXPECT_FALSE(source_.isPlaying());
  const int paused = source_.timeSamples();
  source_.Advance(1);  // time passes while paused
  EXPECT_EQ(source_.timeSamples(), 1250);
  // Store the position, set it back, play again: it goes on from there.
  source_.SetTimeSamples(paused);
  source_.Play();
  EXPECT_TRUE(source_.isPlaying());
  source_.Advance(0.5f);
  EXPECT_EQ(source_.timeSamples(), 1750);
  // The paused voice is given up instead of resumed, and a second voice starts at frame 1250.
  EXPECT_EQ(backend_.Take(),
            (Calls{"Play warn @0 vol 1.00", "Pause 1", "Stop 1", "Play warn @1250 vol 1.00"}));
}

TEST_F(AudioPlaybackTest, UnPauseResumesTheSameVoice) {
  source_.Play();
  source_.Advance(1);
  source_.Pause();
  source_.UnPause();
  source_.Advance(1);
  EXPECT_EQ(source_.timeSamples(), 2000);
  // No Stop and no second Play: UnPause keeps voice 1, unlike Play after a seek.
  EXPECT_EQ(backend_.Take(), (Calls{"Play warn @0 vol 1.00", "Pause 1", "Resume 1"}));
  source_.UnPause();  // not paused: nothing
  EXPECT_TRUE(backend_.Take().empty());
}

TEST_F(AudioPlaybackTest, StopReturnsToTheStart) {
  source_.Play();
  source_.Advance(2);
  source_.Stop();
  EXPECT_FALSE(source_.isPlaying());
  EXPECT_EQ(source_.timeSamples(), 0);
  source_.Play();
  EXPECT_EQ(backend_.Take(), (Calls{"Play warn @0 vol 1.00", "Stop 1", "Play warn @0 vol 1.00"}));
}

TEST_F(AudioPlaybackTest, PlayWhilePlayingStartsOver) {
  source_.Play();
  source_.Advance(3);
  source_.Play();
  EXPECT_EQ(source_.timeSamples(), 0);
  EXPECT_EQ(backend_.Take(), (Calls{"Play warn @0 vol 1.00", "Stop 1", "Play warn @0 vol 1.00"}));
}

TEST_F(AudioPlaybackTest, NonLoopingClipStopsAtItsEnd) {
  source_.Play();
  // 4.99 s is frame 4990 of 5000, still inside. The next 0.02 s leads to 5.01 s, past the end,
  // which must rewind the position and also release the voice.
  source_.Advance(4.99f);
  EXPECT_TRUE(source_.isPlaying());
  source_.Advance(0.02f);
  EXPECT_FALSE(source_.isPlaying());
  EXPECT_EQ(source_.timeSamples(), 0);
  EXPECT_TRUE(backend_.active.empty());
}

TEST_F(AudioPlaybackTest, LoopingClipWrapsWithoutRestartingItsVoice) {
  source_.SetLoop(true);
  source_.Play();
  source_.Advance(4);
  // 4 + 2.5 = 6.5 s, less one lap of 5 s, is 1.5 s or frame 1500. The later 10 s are two whole
  // laps and end on the same frame.
  source_.Advance(2.5f);
  EXPECT_TRUE(source_.isPlaying());
  EXPECT_EQ(source_.timeSamples(), 1500);
  source_.Advance(10);
  EXPECT_EQ(source_.timeSamples(), 1500);
  EXPECT_EQ(backend_.Take(), (Calls{"Play warn @0 loop vol 1.00"}));
}

TEST_F(AudioPlaybackTest, ManySmallStepsDoNotDrift) {
  source_.Play();
  // 240 steps of 1/60 s make 4 s. One step is 16.67 frames, so cutting each to 16 would end at
  // 3840; the fraction has to be carried from step to step.
  for (int i = 0; i < 240; ++i) source_.Advance(1.0f / 60);
  EXPECT_EQ(source_.timeSamples(), 4000);
}

TEST_F(AudioPlaybackTest, ADisabledSourceNeverPlays) {
  source_.SetEnabled(false);
  source_.Play();
  source_.Advance(1);
  EXPECT_FALSE(source_.isPlaying());
  EXPECT_EQ(source_.timeSamples(), 0);
  EXPECT_TRUE(backend_.Take().empty());

  source_.SetEnabled(true);
  source_.Play();
  source_.Advance(1);
  source_.SetEnabled(false);  // disabling stops
  EXPECT_FALSE(source_.isPlaying());
  EXPECT_EQ(source_.timeSamples(), 0);
  EXPECT_TRUE(backend_.active.empty());
}

TEST_F(AudioPlaybackTest, SeekingMovesAPlayingVoiceAndClampsIntoTheClip) {
  source_.Play();
  source_.SetTimeSamples(4000);
  EXPECT_EQ(source_.timeSamples(), 4000);
  // The last valid frame is 4999, one less than the length; a negative position becomes 0.
  source_.SetTimeSamples(99999);
  EXPECT_EQ(source_.timeSamples(), 4999);
  source_.SetTimeSamples(-5);
  EXPECT_EQ(source_.timeSamples(), 0);
  // Each seek during playback costs a Stop and a new voice at the clamped frame, so three seeks
  // use up voices 1 to 3 and leave the fourth playing.
  EXPECT_EQ(backend_.Take(),
            (Calls{"Play warn @0 vol 1.00", "Stop 1", "Play warn @4000 vol 1.00", "Stop 2",
                   "Play warn @4999 vol 1.00", "Stop 3", "Play warn @0 vol 1.00"}));
}

TEST_F(AudioPlaybackTest, SettingsReachTheBackend) {
  source_.SetVolume(0.25f);
  source_.Play();
  // Clamped to 1 before it is stored and before it is sent on, as the recorded "Volume 1.00"
  // shows.
  source_.SetVolume(2);
  EXPECT_FLOAT_EQ(source_.volume(), 1);
  source_.Advance(1);
  source_.SetLoop(true);  // restarts the voice where it is, now looping
  EXPECT_EQ(backend_.Take(), (Calls{"Play warn @0 vol 0.25", "Volume 1.00 1", "Stop 1",
                                    "Play warn @1000 loop vol 1.00"}));
  // A new clip stops the running voice and does not start by itself.
  source_.SetClip(AudioClip::FromSamples("other", 1000, std::vector<int16_t>(10)));
  EXPECT_FALSE(source_.isPlaying());
  EXPECT_EQ(backend_.Take(), (Calls{"Stop 2"}));
}

TEST_F(AudioPlaybackTest, NothingToPlayMeansNotPlaying) {
  AudioPlayback empty(backend_);
  empty.Play();
  empty.Advance(1);
  EXPECT_FALSE(empty.isPlaying());
  // A clip of zero frames behaves like no clip at all: Play never reaches the backend.
  empty.SetClip(AudioClip::FromSamples("silence", 1000, {}));
  empty.Play();
  EXPECT_FALSE(empty.isPlaying());
  EXPECT_TRUE(backend_.Take().empty());
}

TEST_F(AudioPlaybackTest, ACopyTakesTheSettingsButNotThePlayback) {
  source_.SetLoop(true);
  source_.SetVolume(0.5f);
  source_.Play();
  source_.Advance(1);
  AudioPlayback copy(source_);
  EXPECT_FALSE(copy.isPlaying());
  EXPECT_EQ(copy.timeSamples(), 0);
  EXPECT_TRUE(copy.loop());
  EXPECT_FLOAT_EQ(copy.volume(), 0.5f);
  EXPECT_EQ(copy.clip(), source_.clip());
  // Drops the source's own Play, so that the next list holds only what the second copy does.
  backend_.Take();
  {
    AudioPlayback dying(source_);
    dying.Play();
  }
  // The copy's voice is number 2 and its destructor stops just that one; voice 1 still belongs to
  // source_, which plays on.
  EXPECT_EQ(backend_.Take(), (Calls{"Play warn @0 loop vol 0.50", "Stop 2"}));
  EXPECT_TRUE(source_.isPlaying());
}

TEST(AudioPlaybackHeadless, SilentBackendKeepsTheSameTimeline) {
  test::TempDir dir;
  auto clip =
      AudioClip::LoadWav(dir.Write("w.wav", test::Wav16(1000, 1, std::vector<int16_t>(3000))));
  ASSERT_TRUE(clip);
  SilentBackend silent;
  AudioPlayback source(silent);
  source.SetClip(clip);
  source.Play();
  source.Advance(1);
  source.Pause();
  source.SetTimeSamples(source.timeSamples());
  source.Play();
  source.Advance(1.5f);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(source.timeSamples(), 2500);
  // 2500 + 1000 frames runs past the 3000 of the clip, so playback ends although the backend makes
  // no sound.
  source.Advance(1);
  EXPECT_FALSE(source.isPlaying());
}

}  // namespace
}  // namespace pp
