// Outlined text fading out (the score pop-ups): the whole text takes the text's alpha, so a
// half-faded label is a lighter copy of the opaque one, never its outline showing through the
// fill as a dark blob.
#include <gtest/gtest.h>

#include <algorithm>

#include "pixel_probe.h"
#include "platform/render/offscreen_renderer.h"

namespace pp {
namespace {

using test::At;

int Luminance(Color32 c) {
  return (c.r * 299 + c.g * 587 + c.b * 114) / 1000;
}

class TextFadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer_ = OffscreenRenderer::Create(180, 320);
    ASSERT_NE(renderer_, nullptr);
  }
  // Bold white "+10" with a thick dark outline over a light background, at `alpha`.
  TexturePtr Draw(float alpha) {
    TextDraw t;
    t.utf8 = "+10";
    t.boxSize = {4, 2};
    t.fontSize = 0.9f;
    t.bold = true;
    t.color = {1, 1, 1, alpha};
    t.outline = 0.12f;
    t.outlineColor = {0.35f, 0.16f, 0.52f, 1};
    renderer_->BeginFrame(CameraView{}, kBackground);
    renderer_->DrawText(t);
    renderer_->EndFrame();
    return renderer_->ReadPixels();
  }
  static constexpr Color kBackground{0.9f, 0.85f, 0.6f, 1};
  std::unique_ptr<OffscreenRenderer> renderer_;
};

TEST_F(TextFadeTest, AHalfFadedLabelIsTheOpaqueOneBlendedHalfwayIntoTheBackground) {
  const TexturePtr opaque = Draw(1), half = Draw(0.5f);
  ASSERT_TRUE(opaque && half);
  const Color32 bg = test::ToColor32(kBackground);
  int differing = 0, worst = 0;
  for (int y = 0; y < opaque->height(); ++y) {
    for (int x = 0; x < opaque->width(); ++x) {
      const Color32 o = At(*opaque, x, y), h = At(*half, x, y);
      if (o == h) continue;
      ++differing;
      for (auto [a, b, c] : {std::tuple{o.r, h.r, bg.r}, {o.g, h.g, bg.g}, {o.b, h.b, bg.b}})
        worst = std::max(worst, std::abs(b - (a + c) / 2));
    }
  }
  EXPECT_GT(differing, 200) << "the label shows";
  EXPECT_LE(worst, 3) << "a pixel of the half-faded label is not the halfway blend";
}

TEST_F(TextFadeTest, TheFillOfAFadingLabelStaysLighterThanItsOutline) {
  const TexturePtr half = Draw(0.5f);
  ASSERT_TRUE(half);
  // The centre column through the "1" is fill: at half alpha it is halfway to white.
  const int x = half->width() / 2, y = half->height() / 2;
  const int bgLuminance = Luminance(test::ToColor32(kBackground));
  EXPECT_GT(Luminance(At(*half, x, y)), bgLuminance) << "fill over background, not over outline";
  EXPECT_EQ(Draw(0)->GetPixel(x, y), half->GetPixel(0, 0)) << "a fully faded label is gone";
}

}  // namespace
}  // namespace pp
