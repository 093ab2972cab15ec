// Scaling a gallery picture to the avatar size: the shorter side becomes 128, nothing is cut.
#include <gtest/gtest.h>

#include "ranking/avatar_choose.h"

namespace pp::test {
namespace {

TEST(AvatarResizeTest, TheShorterSideBecomes128AndTheOtherScalesAlike) {
  struct Case {
    int w, h, newW, newH;
  };
  for (const Case& c : {Case{1000, 500, 256, 128}, Case{500, 1000, 128, 256},
                        Case{300, 300, 128, 128}, Case{64, 32, 256, 128}, Case{333, 200, 213, 128},
                        Case{129, 128, 129, 128}, Case{100000 / 10, 10, 2048, 128}}) {
    auto source = std::make_shared<Texture>(c.w, c.h);
    source->filter = FilterMode::Point;
    const TexturePtr out = AvatarChoose::Resize(source);
    ASSERT_TRUE(out) << c.w << "x" << c.h;
    EXPECT_EQ(out->width(), c.newW) << c.w << "x" << c.h;
    EXPECT_EQ(out->height(), c.newH) << c.w << "x" << c.h;
    EXPECT_NE(out, source);
    EXPECT_EQ(out->filter, FilterMode::Bilinear);
  }
  EXPECT_FALSE(AvatarChoose::Resize(nullptr));
}

TEST(AvatarResizeTest, ThePictureIsScaledWholeNotCropped) {
  // Left half red, right half blue: both halves survive the scaling.
  auto source = std::make_shared<Texture>(1000, 500);
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 1000; ++x)
      source->SetPixel(x, y, x < 500 ? Color32{255, 0, 0, 255} : Color32{0, 0, 255, 255});
  const TexturePtr out = AvatarChoose::Resize(source);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->GetPixel(10, 64), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(out->GetPixel(245, 64), (Color32{0, 0, 255, 255}));
}

}  // namespace
}  // namespace pp::test
