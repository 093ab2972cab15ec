/*
 * Checks how AudioClip reads WAV data, from files written into a temporary folder out of
 * hand-built chunks. LoadWav decodes at once, OpenWav may leave the samples until they are first
 * asked for, and both must agree; FromSamples takes samples from memory. Usable input has to come
 * out as 16-bit samples, while bad input has to give a null clip and one log line, which
 * LogCapture collects.
 */
#include "platform/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cstring>

#include "audio_test_support.h"

namespace pp {
namespace {

using test::Chunk;
using test::FmtBody;
using test::Riff;

TEST(AudioClip, LoadDecodesTheSamplesWithTheirFormat) {
  test::TempDir dir;
  auto path = dir.Write("warning.wav", test::Wav16(8000, 2, {1, -1, 300, -300, 32767, -32768}));
  auto clip = AudioClip::LoadWav(path);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "warning");
  EXPECT_EQ(clip->sampleRate(), 8000);
  EXPECT_EQ(clip->channels(), 2);
  // Six samples over two channels make 3 frames, and 3 / 8000 gives a length of 0.000375 s.
  EXPECT_EQ(clip->frames(), 3);
  EXPECT_FLOAT_EQ(clip->length(), 3.0f / 8000);
  EXPECT_EQ(clip->Samples(), (std::vector<int16_t>{1, -1, 300, -300, 32767, -32768}));
  std::filesystem::remove(path);
  EXPECT_EQ(clip->Samples().size(), 6u) << "nothing is read from the file after loading";
}

TEST(AudioClip, SkipsOtherChunksAndReadsEightBitExtensibleAndWiderFormats) {
  test::TempDir dir;
  // A LIST chunk of odd length (padded) before the format, 8-bit unsigned samples.
  auto eight =
      dir.Write("eight.wav", Riff(Chunk("LIST", "abc") + Chunk("fmt ", FmtBody(1, 1, 11025, 8)) +
                                  Chunk("data", std::string("\x80\xFF\x00", 3))));
  auto clip = AudioClip::LoadWav(eight);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->frames(), 3);
  // 8-bit WAV samples are unsigned around 128, so each becomes (byte - 128) x 256: 0x80 gives 0,
  // 0xFF gives 127 x 256 = 32512 and 0x00 gives -128 x 256 = -32768.
  EXPECT_EQ(clip->Samples(), (std::vector<int16_t>{0, 127 * 256, -128 * 256}));

  // In the extensible layout the tag 0xFFFE does not name the encoding; the reader has to find it
  // in the sub-format. The 22 extension bytes are 2 for valid bits, 4 for the channel mask and 16
  // for the sub-format.
  std::string ext = FmtBody(0xFFFE, 1, 22050, 16);
  test::PutU16(ext, 22);  // extension size
  test::PutU16(ext, 16);  // valid bits
  test::PutU32(ext, 4);   // channel mask
  // Sub-format KSDATAFORMAT_SUBTYPE_PCM, 00000001-0000-0010-8000-00aa00389b71.
  ext += std::string("\x01\0\0\0\0\0\x10\0\x80\0\0\xAA\0\x38\x9B\x71", 16);
  auto extensible =
      dir.Write("ext.wav", Riff(Chunk("fmt ", ext) + Chunk("data", test::Samples16({5, 6}))));
  clip = AudioClip::LoadWav(extensible);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->sampleRate(), 22050);
  EXPECT_EQ(clip->Samples(), (std::vector<int16_t>{5, 6}));

  // 24-bit integers and 32-bit floats come down to 16 bits: full scale, half scale, silence.
  const std::string pcm24("\xFF\xFF\x7F\x00\x00\xC0\x00\x00\x00", 9);
  std::string floats;
  for (float f : {1.0f, -0.5f, 0.0f}) {
    // The float's bit pattern is copied as it stands, since converting the value to an integer
    // would turn -0.5 into 0.
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    test::PutU32(floats, bits);
  }
  const struct {
    const char* name;
    std::string bytes;
  } wide[] = {
      {"pcm24.wav", Riff(Chunk("fmt ", FmtBody(1, 1, 8000, 24)) + Chunk("data", pcm24))},
      {"float.wav", Riff(Chunk("fmt ", FmtBody(3, 1, 8000, 32)) + Chunk("data", floats))},
  };
  for (const auto& w : wide) {
    clip = AudioClip::LoadWav(dir.Write(w.name, w.bytes));
    ASSERT_TRUE(clip) << w.name;
    ASSERT_EQ(clip->Samples().size(), 3u) << w.name;
    // A tolerance of 1 leaves the rounding open. In 24 bits, full scale is 8388607, and 8388607 /
    // 256 is about 32767.99; half scale is -4194304 / 256 = -16384. For floats, -0.5 x 32767 would
    // be -16383.5.
    EXPECT_NEAR(clip->Samples()[0], 32767, 1) << w.name;
    EXPECT_NEAR(clip->Samples()[1], -16384, 1) << w.name;
    EXPECT_EQ(clip->Samples()[2], 0) << w.name;
  }
}

TEST(AudioClip, ACutShortFileKeepsTheFramesItHas) {
  test::TempDir dir;
  std::string wav = test::Wav16(8000, 1, {10, 20, 30, 40});
  // Four samples take 8 bytes; 5 remain, which is two whole samples and a stray byte. The data
  // chunk's header still announces 8.
  wav.resize(wav.size() - 3);  // the last sample and a half are gone
  test::LogCapture log;
  auto clip = AudioClip::LoadWav(dir.Write("cut.wav", wav));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->frames(), 2);
  EXPECT_EQ(clip->Samples(), (std::vector<int16_t>{10, 20}));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("cut.wav' is cut short"), std::string::npos) << log.lines[0];
}

// The line names the file, says it was rejected and why.
TEST(AudioClip, BadFilesGiveNullAndOneLineWithTheReason) {
  const std::string pcm = Chunk("data", test::Samples16({1, 2}));
  // The cases run from the outside in: no RIFF WAVE at all, then missing or misordered chunks,
  // then an unsupported encoding or width, zero channels, zero rate and a format chunk cut to 10
  // bytes.
  const std::string cases[] = {
      "",
      std::string("RIFF\x04\0\0\0AVI ", 12),
      Riff(""),
      Riff(Chunk("fmt ", FmtBody(1, 1, 8000, 16))),
      Riff(pcm + Chunk("fmt ", FmtBody(1, 1, 8000, 16))),
      Riff(Chunk("fmt ", FmtBody(0x55, 1, 8000, 16)) + pcm),  // MP3 inside a WAV
      Riff(Chunk("fmt ", FmtBody(1, 1, 8000, 12)) + pcm),
      Riff(Chunk("fmt ", FmtBody(1, 0, 8000, 16)) + pcm),
      Riff(Chunk("fmt ", FmtBody(1, 1, 0, 16)) + pcm),
      Riff(Chunk("fmt ", FmtBody(1, 1, 8000, 16).substr(0, 10)) + pcm),
  };
  test::TempDir dir;
  int n = 0;
  for (const auto& bytes : cases) {
    auto path = dir.Write("bad" + std::to_string(n++) + ".wav", bytes);
    test::LogCapture log;
    EXPECT_EQ(AudioClip::LoadWav(path), nullptr) << path;
    ASSERT_EQ(log.lines.size(), 1u) << path;
    const std::string said = path.string() + "' rejected: ";
    const auto at = log.lines[0].find(said);
    ASSERT_NE(at, std::string::npos) << log.lines[0];
    EXPECT_GT(log.lines[0].size(), at + said.size()) << "a reason follows: " << log.lines[0];
  }
  test::LogCapture log;
  EXPECT_EQ(AudioClip::LoadWav(dir.path() / "absent.wav"), nullptr);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("absent.wav' cannot be opened"), std::string::npos);
}

TEST(AudioClip, FromSamplesDropsAPartialFrameAndRejectsBadFormats) {
  auto clip = AudioClip::FromSamples("beep", 44100, {1, 2, 3, 4, 5}, 2);
  ASSERT_TRUE(clip);
  // Five samples in two channels hold 2 whole frames; the fifth is dropped, leaving 4.
  EXPECT_EQ(clip->frames(), 2);
  EXPECT_EQ(clip->Samples().size(), 4u);
  // The name does not identify a clip: two called beep get different ids. An empty sample list is
  // accepted too.
  EXPECT_NE(clip->id(), AudioClip::FromSamples("beep", 44100, {})->id());

  test::LogCapture log;
  EXPECT_EQ(AudioClip::FromSamples("x", 0, {1}), nullptr);
  EXPECT_EQ(AudioClip::FromSamples("x", 8000, {1}, 0), nullptr);
  EXPECT_EQ(log.lines.size(), 2u);
}

// OpenWav must give what LoadWav gives, whether it reads the header alone or the whole file.
TEST(AudioClip, OpenedFilesMatchLoadedOnes) {
  test::TempDir dir;
  std::string oddData = test::Samples16({7, 8, 9});
  oddData += '\x01';  // a byte short of another frame
  std::string cut = test::Wav16(8000, 1, {10, 20, 30, 40});
  cut.resize(cut.size() - 3);
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"stereo.wav", test::Wav16(22050, 2, {1, -1, 300, -300})},
      {"eight.wav", Riff(Chunk("LIST", "abc") + Chunk("fmt ", FmtBody(1, 1, 11025, 8)) +
                         Chunk("data", std::string("\x80\xFF\x00", 3)))},
      {"odd.wav", Riff(Chunk("fmt ", FmtBody(1, 1, 8000, 16)) + Chunk("data", oddData))},
      {"float.wav",
       Riff(Chunk("fmt ", FmtBody(3, 1, 8000, 32)) + Chunk("data", std::string(8, 0)))},
      {"empty.wav", test::Wav16(8000, 1, {})},
      {"cut.wav", cut},
  };
  for (const auto& f : files) {
    const auto path = dir.Write(f.name, f.bytes);
    auto loaded = AudioClip::LoadWav(path);
    auto opened = AudioClip::OpenWav(path);
    ASSERT_TRUE(loaded && opened) << f.name;
    // The header values are compared before Samples is called, so they show what opening alone
    // worked out, not what decoding filled in.
    EXPECT_EQ(opened->name(), loaded->name());
    EXPECT_EQ(opened->sampleRate(), loaded->sampleRate()) << f.name;
    EXPECT_EQ(opened->channels(), loaded->channels()) << f.name;
    EXPECT_EQ(opened->frames(), loaded->frames()) << f.name;
    EXPECT_EQ(opened->Samples(), loaded->Samples()) << f.name;
  }
  test::LogCapture log;
  EXPECT_EQ(AudioClip::OpenWav(dir.Write("bad.wav", Riff(""))), nullptr);
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST(AudioClip, AnOpenedFileIsDecodedWhenFirstPlayedAndSilentIfGoneByThen) {
  test::TempDir dir;
  const auto path = dir.Write("later.wav", test::Wav16(8000, 1, {1, 2, 3}));
  auto clip = AudioClip::OpenWav(path);
  ASSERT_TRUE(clip);
  // The replacement has the same format and size, so the clip still fits it and the new samples
  // are returned.
  dir.Write("later.wav", test::Wav16(8000, 1, {4, 5, 6}));
  EXPECT_EQ(clip->Samples(), (std::vector<int16_t>{4, 5, 6})) << "read at first use";

  auto gone = AudioClip::OpenWav(dir.Write("gone.wav", test::Wav16(8000, 2, {1, 2, 3, 4})));
  ASSERT_TRUE(gone);
  std::filesystem::remove(dir.path() / "gone.wav");
  test::LogCapture log;
  // The frame count from opening holds: 4 samples in two channels are 2 frames, and the missing
  // data is replaced by 4 zeros so the length does not change.
  EXPECT_EQ(gone->frames(), 2);
  EXPECT_EQ(gone->Samples(), (std::vector<int16_t>{0, 0, 0, 0}));
  EXPECT_EQ(gone->Samples().size(), 4u);
  EXPECT_GE(log.lines.size(), 1u);
  EXPECT_NE(log.lines.back().find("gone.wav' is not what it was"), std::string::npos);
}

}  // namespace
}  // namespace pp
