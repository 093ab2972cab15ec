/*
 * Checks that pictures survive the trip between a `Texture`, whose row 0 is the bottom, and PNG or
 * JPEG bytes, whose first row is the top. Textures whose pixels name their place are encoded,
 * decoded and compared; stb is called directly where the row order of the bytes matters. Bad input
 * must end in an empty result and one log line, counted through `LogCapture`.
 */
#include "platform/image/image_codec.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>

#include "test_images.h"

namespace pp {
namespace {

using test::LogCapture;
using test::MarkedTexture;

// Sizes come first, since a 7x5 and a 5x7 picture hold equally many bytes. A failed ASSERT leaves
// only this helper, not the test that called it.
void ExpectSamePixels(const Texture& a, const Texture& b) {
  ASSERT_EQ(a.width(), b.width());
  ASSERT_EQ(a.height(), b.height());
  EXPECT_EQ(a.rgba(), b.rgba());
}

TEST(ImageCodec, PngRoundTripKeepsPixelsAndAlpha) {
  const Texture original = MarkedTexture(7, 5);
  const std::vector<uint8_t> png = EncodePng(original);
  ASSERT_FALSE(png.empty());
  const TexturePtr decoded = DecodeImage(png);
  ASSERT_NE(decoded, nullptr);
  ExpectSamePixels(original, *decoded);
}

TEST(ImageCodec, PngFileStartsWithTheTopRow) {
  Texture t(1, 2);
  t.SetPixel(0, 0, {255, 0, 0, 255});  // bottom
  t.SetPixel(0, 1, {0, 0, 255, 255});  // top
  const std::vector<uint8_t> png = EncodePng(t);
  int w = 0, h = 0, n = 0;
  // stb reads the bytes here instead of `DecodeImage`, because a flip missing from both encoder
  // and decoder would cancel out in a round trip. At 4 bytes a pixel, rows[2] is the first row's
  // blue and rows[4] the second row's red.
  stbi_uc* rows = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows[2], 255) << "first row in the file must be the top (blue) row";
  EXPECT_EQ(rows[4], 255) << "second row in the file must be the bottom (red) row";
  stbi_image_free(rows);
}

// stb may deliver the file in several pieces, so each call adds to the end.
void AppendTo(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

TEST(ImageCodec, DecodesJpegBottomRowFirst) {
  // 16x16, top half white and bottom half black, written top row first as JPEG files are.
  std::vector<uint8_t> topFirst(16 * 16 * 3, 0);
  std::fill(topFirst.begin(), topFirst.begin() + 16 * 8 * 3, 255);
  std::vector<uint8_t> jpeg;
  ASSERT_TRUE(stbi_write_jpg_to_func(AppendTo, &jpeg, 16, 16, 3, topFirst.data(), 95));
  const TexturePtr t = DecodeImage(jpeg);
  ASSERT_NE(t, nullptr);
  // y = 2 lies in the black half and y = 13 in the white one; the margins allow for JPEG loss.
  EXPECT_LT(t->GetPixel(8, 2).r, 30);
  EXPECT_GT(t->GetPixel(8, 13).r, 225);
  EXPECT_EQ(t->GetPixel(8, 13).a, 255);
}

// Changes its own copy, which must hold at least 20 bytes.
std::vector<uint8_t> WithHugeWidth(std::vector<uint8_t> png) {
  // IHDR data starts at byte 16: a big-endian width of 0x00100000 (1,048,576).
  png[16] = 0x00;
  png[17] = 0x10;
  png[18] = 0x00;
  png[19] = 0x00;
  return png;
}

TEST(ImageCodec, HostileBytesGiveNullAndALogLine) {
  const std::vector<uint8_t> png = EncodePng(MarkedTexture(32, 32));
  const std::vector<uint8_t> truncated(png.begin(), png.begin() + png.size() / 2);
  const std::vector<uint8_t> headerOnly(png.begin(), png.begin() + 8);
  const std::vector<uint8_t> garbage = {'G', 'I', 'F', '8', '9', 'a', 1, 2, 3, 0, 0xff, 0xfe};
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"garbage", garbage},
      {"text", {'D', 'o', 'n', 'e'}},
      {"png signature only", headerOnly},
      {"png cut in half", truncated},
      {"png claiming a huge width", WithHugeWidth(png)},
  };
  for (const auto& c : cases) {
    // A fresh capture per case, so one case's lines cannot make up for another's.
    LogCapture log;
    EXPECT_EQ(DecodeImage(c.bytes), nullptr) << c.what;
    EXPECT_EQ(log.lines.size(), 1u) << c.what;
  }
}

using ImageFileTest = test::TempDirTest;

TEST_F(ImageFileTest, WrittenPngReadsBackNamedAfterTheFile) {
  const Texture original = MarkedTexture(9, 4);
  ASSERT_TRUE(WritePng(original, dir_ / "avatar.png"));
  const TexturePtr back = DecodeImageFile(dir_ / "avatar.png");
  ASSERT_NE(back, nullptr);
  ExpectSamePixels(original, *back);
  EXPECT_EQ(back->name, "avatar");
}

TEST_F(ImageFileTest, MissingOrUnwritableFilesFailWithALogLine) {
  LogCapture log;
  EXPECT_EQ(DecodeImageFile(dir_ / "missing.png"), nullptr);
  EXPECT_FALSE(WritePng(MarkedTexture(2, 2), dir_ / "no_such_folder" / "x.png"));
  EXPECT_TRUE(EncodePng(Texture(0, 3)).empty());
  EXPECT_EQ(log.lines.size(), 3u);
}

}  // namespace
}  // namespace pp
