/*
 * Checks resizing and cropping against values worked out by hand or from a formula. Small one-row
 * textures pin down the exact blend, linear ramps extend the check to large pictures, and marked
 * textures show which source pixel a crop put where. Requests that leave no pixels must give null
 * and one log line each.
 */
#include "platform/image/image_transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "test_images.h"

namespace pp {
namespace {

using test::LogCapture;
using test::MarkedTexture;
using test::Marker;

// A texture one pixel high, with the given reds from left to right.
Texture Row(std::initializer_list<uint8_t> reds) {
  Texture t(static_cast<int>(reds.size()), 1);
  int x = 0;
  for (uint8_t r : reds) t.SetPixel(x++, 0, {r, 0, 0, 255});
  return t;
}

// Reads the bottom row only, which is all that the textures of `Row` have.
std::vector<int> Reds(const Texture& t) {
  std::vector<int> out;
  for (int x = 0; x < t.width(); ++x) out.push_back(t.GetPixel(x, 0).r);
  return out;
}

TEST(ResizeBilinear, SamplesAtPixelCentresWithClampedEdgesAndAveragesWhenShrinking) {
  const struct {
    Texture src;
    int width;
    std::vector<int> reds;
  } cases[] = {
      // Upscale 2 -> 4: centres map to -0.25 (clamped), 0.25, 0.75, 1.25 (clamped).
      {Row({0, 255}), 4, {0, 64, 191, 255}},
      // Downscale 4 -> 2: a box over the two texels each target texel covers averages them.
      {Row({0, 96, 200, 240}), 2, {48, 220}},
      // Same size copies.
      {Row({3, 99, 250}), 3, {3, 99, 250}},
      // One texel fills everything.
      {Row({77}), 5, {77, 77, 77, 77, 77}},
  };
  for (const auto& c : cases) {
    const TexturePtr out = ResizeBilinear(c.src, c.width, 1);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(Reds(*out), c.reds) << "to width " << c.width;
  }
}

TEST(ResizeBilinear, VerticalBlendKeepsTheBottomRowAtTheBottom) {
  Texture src(1, 2);
  src.SetPixel(0, 0, {0, 0, 0, 0});
  src.SetPixel(0, 1, {200, 100, 40, 255});
  const TexturePtr out = ResizeBilinear(src, 1, 4);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->GetPixel(0, 0), (Color32{0, 0, 0, 0}));
  // Row 1 falls at 0.25 between the source rows, so each channel is a quarter of the upper one:
  // 200 gives 50 and alpha 255 gives 64. Colour is blended without regard to alpha; weighting by
  // alpha would keep red at 200.
  EXPECT_EQ(out->GetPixel(0, 1), (Color32{50, 25, 10, 64}));
  EXPECT_EQ(out->GetPixel(0, 3), (Color32{200, 100, 40, 255}));
}

// A linear ramp stays linear under bilinear sampling, so every target texel can be predicted
// from where its centre falls in the source.
TEST(ResizeBilinear, ProfilePictureSizesFollowTheSourceRamps) {
  const struct {
    int srcW, srcH, dstW, dstH;
  } cases[] = {{500, 1000, 128, 256}, {1000, 500, 256, 128}, {300, 300, 128, 128}};
  for (const auto& c : cases) {
    Texture src(c.srcW, c.srcH);
    // Runs from 0 at the first texel to 255 at the last, so n must be at least 2.
    const auto ramp = [](int i, int n) { return static_cast<float>(i) * 255.0f / (n - 1); };
    for (int y = 0; y < c.srcH; ++y)
      for (int x = 0; x < c.srcW; ++x)
        src.SetPixel(x, y,
                     {static_cast<uint8_t>(std::lround(ramp(x, c.srcW))),
                      static_cast<uint8_t>(std::lround(ramp(y, c.srcH))), 0, 255});
    const TexturePtr out = ResizeBilinear(src, c.dstW, c.dstH);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->width(), c.dstW);
    ASSERT_EQ(out->height(), c.dstH);
    // Maps the target centre into the source, then reads the ramp there. For 1000 to 256, texel 0
    // falls at 0.5 * 1000 / 256 - 0.5 = 1.45, which is 1.45 * 255 / 999 = 0.37.
    const auto expected = [](int i, int dst, int n) {
      const float u = std::clamp((i + 0.5f) * n / dst - 0.5f, 0.0f, n - 1.0f);
      return u * 255.0f / (n - 1);
    };
    for (int y = 0; y < c.dstH; y += 7)
      for (int x = 0; x < c.dstW; x += 5) {
        const Color32 p = out->GetPixel(x, y);
        // The tolerance of one step covers rounding to bytes twice, in the source and in the
        // result.
        ASSERT_NEAR(p.r, expected(x, c.dstW, c.srcW), 1.0)
            << c.srcW << "x" << c.srcH << " at " << x;
        ASSERT_NEAR(p.g, expected(y, c.dstH, c.srcH), 1.0)
            << c.srcW << "x" << c.srcH << " at " << y;
      }
  }
}

// Ratios at which stb's triangle filter stops on an assertion when shrinking.
TEST(ResizeBilinear, AnyRatioOfSizesResizes) {
  const struct {
    int srcW, srcH, dstW, dstH;
  } cases[] = {{333, 40, 213, 40}, {19, 19, 15, 15}, {7, 333, 3, 213}, {1000, 501, 255, 128}};
  for (const auto& c : cases) {
    const TexturePtr out = ResizeBilinear(MarkedTexture(c.srcW, c.srcH), c.dstW, c.dstH);
    ASSERT_NE(out, nullptr) << c.srcW << "x" << c.srcH << " to " << c.dstW << "x" << c.dstH;
    EXPECT_EQ(out->width(), c.dstW);
    EXPECT_EQ(out->height(), c.dstH);
  }
}

// A zero width, a negative height and an empty source are each refused on their own.
TEST(ResizeBilinear, EmptySizesGiveNullAndALogLine) {
  LogCapture log;
  EXPECT_EQ(ResizeBilinear(MarkedTexture(4, 4), 0, 4), nullptr);
  EXPECT_EQ(ResizeBilinear(MarkedTexture(4, 4), 4, -1), nullptr);
  EXPECT_EQ(ResizeBilinear(Texture(0, 0), 4, 4), nullptr);
  EXPECT_EQ(log.lines.size(), 3u);
}

TEST(Crop, CopiesTheClampedRegionPixelForPixel) {
  // Wider than 256, so that the markers' high byte of x takes part in the comparison.
  const Texture src = MarkedTexture(300, 200);
  const struct {
    RectI region;
    RectI expected;
  } cases[] = {
      {{0, 0, 128, 128}, {0, 0, 128, 128}},        // the lower-left corner of a large picture
      {{250, 150, 128, 128}, {250, 150, 50, 50}},  // hangs over the top-right edge
      {{-20, -10, 40, 30}, {0, 0, 20, 20}},        // hangs over the bottom-left edge
      {{0, 0, 300, 200}, {0, 0, 300, 200}},
  };
  // The second region would end at 378 and 278, so it is cut at 300 and 200 and keeps 50x50. The
  // third loses 20 columns and 10 rows that lie below zero, and its output pixel (0, 0) is source
  // pixel (0, 0).
  for (const auto& c : cases) {
    const TexturePtr out = Crop(src, c.region);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->width(), c.expected.w);
    ASSERT_EQ(out->height(), c.expected.h);
    for (int y = 0; y < c.expected.h; ++y)
      for (int x = 0; x < c.expected.w; ++x)
        ASSERT_EQ(out->GetPixel(x, y), Marker(c.expected.x + x, c.expected.y + y))
            << "at " << x << "," << y;
  }
}

TEST(Crop, SmallPictureIsKeptWhole) {
  const TexturePtr out = Crop(MarkedTexture(64, 64), {0, 0, 128, 128});
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->rgba(), MarkedTexture(64, 64).rgba());
}

TEST(Crop, RegionOutsideGivesNullAndALogLine) {
  LogCapture log;
  EXPECT_EQ(Crop(MarkedTexture(10, 10), {10, 0, 5, 5}), nullptr);
  EXPECT_EQ(Crop(MarkedTexture(10, 10), {0, 0, 0, 5}), nullptr);
  // x + w is 4,000,000,000 here, more than a 32-bit int holds, so the far edge must not be
  // computed in plain int.
  EXPECT_EQ(Crop(MarkedTexture(10, 10), {2'000'000'000, 0, 2'000'000'000, 5}), nullptr);
  EXPECT_EQ(log.lines.size(), 3u);
}

}  // namespace
}  // namespace pp
