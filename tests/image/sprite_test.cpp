/*
 * Checks sprites made from a texture in memory and sprites that name a picture file. The second
 * kind knows its name and declared size at once and reads the file when `texture()` is first
 * called; that outcome, picture or null, is then kept. A rect that disagrees with the real picture
 * gives way to it, with one log line.
 */
#include "platform/image/sprite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/image/image_codec.h"
#include "test_images.h"

namespace pp {
namespace {

using test::LogCapture;
using test::MarkedTexture;

TEST(Sprite, HoldsItsRegionPivotAndWorldSize) {
  auto tex = std::make_shared<Texture>(MarkedTexture(256, 128));
  tex->name = "wheel";
  const SpritePtr s = Sprite::Create(tex, {0, 0, 128, 128}, {0.5f, 0.25f});
  EXPECT_EQ(s->texture(), tex);
  EXPECT_EQ(s->rect(), (RectI{0, 0, 128, 128}));
  EXPECT_EQ(s->pivot(), (Vec2{0.5f, 0.25f}));
  // 128 pixels make 1.28 units, so the default is 100 pixels per unit; with 32 given below, 64x32
  // pixels make 2x1.
  EXPECT_EQ(s->size(), (Vec2{1.28f, 1.28f}));
  EXPECT_EQ(s->name, "wheel");
  EXPECT_EQ(Sprite(tex, {0, 0, 64, 32}, {}, 32).size(), (Vec2{2.0f, 1.0f}));
}

TEST(Sprite, RectOutsideTheTextureIsClampedWithALogLine) {
  LogCapture log;
  Sprite s(std::make_shared<Texture>(64, 64), {0, 0, 128, 128}, {0, 0});
  EXPECT_EQ(s.rect(), (RectI{0, 0, 64, 64}));
  EXPECT_EQ(log.lines.size(), 1u);
}

using LazySpriteTest = test::TempDirTest;

TEST_F(LazySpriteTest, DecodesOnFirstUseAndOnlyOnce) {
  const std::filesystem::path file = dir_ / "apple.png";
  LogCapture log;
  // The file does not exist yet: building the sprite must not touch it.
  Sprite s(file, 12, 10, {0.5f, 0.5f});
  EXPECT_EQ(s.name, "apple");
  EXPECT_EQ(s.rect(), (RectI{0, 0, 12, 10}));
  ASSERT_TRUE(WritePng(MarkedTexture(12, 10), file));

  const TexturePtr first = s.texture();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->rgba(), MarkedTexture(12, 10).rgba());
  // With the file gone, the second call can only succeed from the picture already held.
  std::filesystem::remove(file);
  EXPECT_EQ(s.texture(), first);
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(LazySpriteTest, BadFileIsReportedOnceAndGivesNull) {
  const std::filesystem::path file = dir_ / "broken.png";
  std::ofstream(file) << "not a picture";
  LogCapture log;
  Sprite s(file, 8, 8, {0, 0});
  EXPECT_EQ(s.texture(), nullptr);
  // The failure is remembered too: a second attempt to read would log a second line.
  EXPECT_EQ(s.texture(), nullptr);
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(LazySpriteTest, FileOfAnotherSizeWinsWithALogLine) {
  const std::filesystem::path file = dir_ / "pear.png";
  ASSERT_TRUE(WritePng(MarkedTexture(20, 6), file));
  LogCapture log;
  Sprite s(file, 8, 8, {0, 0});
  ASSERT_NE(s.texture(), nullptr);
  // Read after `texture()`, since the true size is known only once the file is decoded.
  EXPECT_EQ(s.rect(), (RectI{0, 0, 20, 6}));
  EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
}  // namespace pp
