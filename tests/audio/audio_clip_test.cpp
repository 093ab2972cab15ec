#include "platform/audio/audio_clip.h"

#include <gtest/gtest.h>

#include "audio_test_support.h"

namespace pp {
namespace {

using test::Chunk;
using test::FmtBody;
using test::Riff;

TEST(AudioClip, LoadReadsTheHeaderAndDecodesOnlyOnDemand) {
  test::TempDir dir;
  auto path = dir.Write("warning.wav", test::Wav16(8000, 2, {1, -1, 300, -300, 32767, -32768}));
  auto clip = AudioClip::LoadWav(path);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "warning");
  EXPECT_EQ(clip->sampleRate(), 8000);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frames(), 3);
  EXPECT_FLOAT_EQ(clip->length(), 3.0f / 8000);
  EXPECT_FALSE(clip->decoded());
  EXPECT_EQ(clip->Samples(), (std::vector<int16_t>{1, -1, 300, -300, 32767, -32768}));
  EXPECT_TRUE(clip->decoded());
}

TEST(AudioClip, SkipsOtherChunksAndReadsEightBitAndExtensibleFormats) {
  test::TempDir dir;
  // A LIST chunk of odd length (padded) before the format, 8-bit unsigned samples.
  auto eight =
      dir.Write("eight.wav", Riff(Chunk("LIST", "abc") + Chunk("fmt ", FmtBody(1, 1, 11025, 8)) +
                                  Chunk("data", std::string("\x80\xFF\x00", 3))));
  auto clip = AudioClip::LoadWav(eight);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->frames(), 3);
  EXPECT_EQ(clip->Samples(), (std::vector<int16_t>{0, 127 * 256, -128 * 256}));

  std::string ext = FmtBody(0xFFFE, 1, 22050, 16);
  test::PutU16(ext, 22);        // extension size
  test::PutU16(ext, 16);        // valid bits
  test::PutU32(ext, 4);         // channel mask
  test::PutU16(ext, 1);         // sub-format: PCM
  ext += std::string(14, 'x');  // rest of the GUID
  auto extensible =
      dir.Write("ext.wav", Riff(Chunk("fmt ", ext) + Chunk("data", test::Samples16({5, 6}))));
  clip = AudioClip::LoadWav(extensible);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->sampleRate(), 22050);
  EXPECT_EQ(clip->Samples(), (std::vector<int16_t>{5, 6}));
}

TEST(AudioClip, ACutShortFileKeepsTheFramesItHas) {
  test::TempDir dir;
  std::string wav = test::Wav16(8000, 1, {10, 20, 30, 40});
  wav.resize(wav.size() - 3);  // the last sample and a half are gone
  test::LogCapture log;
  auto clip = AudioClip::LoadWav(dir.Write("cut.wav", wav));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->frames(), 2);
  EXPECT_EQ(clip->Samples(), (std::vector<int16_t>{10, 20}));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("cut.wav' is cut short"), std::string::npos) << log.lines[0];
}

TEST(AudioClip, BadFilesGiveNullAndOneLineWithTheReason) {
  const std::string pcm = Chunk("data", test::Samples16({1, 2}));
  struct Case {
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"", "not a RIFF/WAVE file"},
      {std::string("RIFF\x04\0\0\0AVI ", 12), "not a RIFF/WAVE file"},
      {Riff(""), "no format chunk"},
      {Riff(Chunk("fmt ", FmtBody(1, 1, 8000, 16))), "no data chunk"},
      {Riff(pcm + Chunk("fmt ", FmtBody(1, 1, 8000, 16))), "data chunk before the format chunk"},
      {Riff(Chunk("fmt ", FmtBody(3, 1, 8000, 32)) + pcm), "unsupported sample format 3"},
      {Riff(Chunk("fmt ", FmtBody(1, 1, 8000, 24)) + pcm), "unsupported 24-bit samples"},
      {Riff(Chunk("fmt ", FmtBody(1, 0, 8000, 16)) + pcm), "unsupported channel count 0"},
      {Riff(Chunk("fmt ", FmtBody(1, 1, 0, 16)) + pcm), "unsupported sample rate 0"},
      {Riff(Chunk("fmt ", FmtBody(1, 1, 8000, 16).substr(0, 10)) + pcm),
       "format chunk is too short"},
  };
  test::TempDir dir;
  int n = 0;
  for (const auto& c : cases) {
    auto path = dir.Write("bad" + std::to_string(n++) + ".wav", c.bytes);
    test::LogCapture log;
    EXPECT_EQ(AudioClip::LoadWav(path), nullptr) << c.reason;
    ASSERT_EQ(log.lines.size(), 1u) << c.reason;
    EXPECT_NE(log.lines[0].find(path.string() + "' rejected: " + c.reason), std::string::npos)
        << log.lines[0];
  }
  test::LogCapture log;
  EXPECT_EQ(AudioClip::LoadWav(dir.path() / "absent.wav"), nullptr);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("absent.wav' cannot be opened"), std::string::npos);
}

TEST(AudioClip, AFileGoneBeforePlayingDecodesToNothingWithALine) {
  test::TempDir dir;
  auto path = dir.Write("gone.wav", test::Wav16(8000, 1, {1, 2, 3}));
  auto clip = AudioClip::LoadWav(path);
  ASSERT_TRUE(clip);
  std::filesystem::remove(path);
  test::LogCapture log;
  EXPECT_TRUE(clip->Samples().empty());
  EXPECT_TRUE(clip->Samples().empty());
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(clip->frames(), 3) << "the header's length stands";
}

TEST(AudioClip, FromSamplesDropsAPartialFrameAndRejectsBadFormats) {
  auto clip = AudioClip::FromSamples("beep", 44100, {1, 2, 3, 4, 5}, 2);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->frames(), 2);
  EXPECT_EQ(clip->Samples().size(), 4u);
  EXPECT_TRUE(clip->decoded());
  EXPECT_NE(clip->id(), AudioClip::FromSamples("beep", 44100, {})->id());

  test::LogCapture log;
  EXPECT_EQ(AudioClip::FromSamples("x", 0, {1}), nullptr);
  EXPECT_EQ(AudioClip::FromSamples("x", 8000, {1}, 0), nullptr);
  EXPECT_EQ(log.lines.size(), 2u);
}

}  // namespace
}  // namespace pp
