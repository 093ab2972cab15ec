/*
 * Checks the mapping between world units and output pixels against values worked out by hand. A
 * ViewTransform is built from a camera and an output size, then asked for its viewport, its scale
 * and points converted both ways. The table-driven suite varies the output's shape under the
 * default camera, and separate tests move the camera or change its aspect. The last test reaches
 * the same mapping through NullRenderer, which takes its camera from BeginFrame.
 */
#include "platform/render/view_transform.h"

#include <gtest/gtest.h>

#include "platform/render/null_renderer.h"

namespace pp {
namespace {

// One output size in pixels and the letterbox expected for it. The default camera shows 5.625 by
// 10 world units, so a viewport 800 pixels high gives 80 pixels per unit.
struct LetterboxCase {
  const char* name;
  int width, height;
  RectI viewport;
  float pixelsPerUnit;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LetterboxCase; a failure then prints the case's name instead of its raw bytes.
void PrintTo(const LetterboxCase& c, std::ostream* os) {
  *os << c.name;
}

class LetterboxTest : public ::testing::TestWithParam<LetterboxCase> {};

TEST_P(LetterboxTest, DesignAreaIsScaledUniformlyAndCentred) {
  const LetterboxCase& c = GetParam();
  const ViewTransform view(CameraView{}, c.width, c.height);
  EXPECT_EQ(view.Viewport(), c.viewport);
  EXPECT_FLOAT_EQ(view.PixelsPerUnit(), c.pixelsPerUnit);
  // The design area's corners land on the viewport's corners.
  const Vec2 topLeft = view.WorldToScreen({-2.8125f, 5});
  const Vec2 bottomRight = view.WorldToScreen({2.8125f, -5});
  EXPECT_NEAR(topLeft.x, c.viewport.x, 1e-3);
  EXPECT_NEAR(topLeft.y, c.viewport.y, 1e-3);
  EXPECT_NEAR(bottomRight.x, c.viewport.x + c.viewport.w, 1e-3);
  EXPECT_NEAR(bottomRight.y, c.viewport.y + c.viewport.h, 1e-3);
}

// The smaller of width / 5.625 and height / 10 sets the scale and the spare pixels are split
// evenly. "wide" takes 800 / 10 = 80, is 450 wide and starts at (1600 - 450) / 2 = 575; "tall"
// starts at (1600 - 800) / 2 = 400. The names become test name suffixes, so they must be unique
// and use only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Outputs, LetterboxTest,
                         ::testing::Values(LetterboxCase{"exact", 450, 800, {0, 0, 450, 800}, 80},
                                           LetterboxCase{"wide", 1600, 800, {575, 0, 450, 800}, 80},
                                           LetterboxCase{"tall", 450, 1600, {0, 400, 450, 800}, 80},
                                           LetterboxCase{
                                               "hidpi", 900, 1600, {0, 0, 900, 1600}, 160}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ViewTransformTest, ScreenToWorldInvertsWorldToScreenWithAMovedCamera) {
  const CameraView camera{{1.5f, -2}, 5, 9.0f / 16};
  for (auto [w, h] : {std::pair{450, 800}, {1280, 720}, {300, 1000}}) {
    const ViewTransform view(camera, w, h);
    // The camera centre, a point on the top edge (-2 + 5 = 3) and one near the bottom right
    // corner.
    for (Vec2 p : {Vec2{1.5f, -2}, Vec2{-1, 3}, Vec2{4, -6.5f}}) {
      const Vec2 back = view.ScreenToWorld(view.WorldToScreen(p));
      EXPECT_NEAR(back.x, p.x, 1e-4) << w << "x" << h;
      EXPECT_NEAR(back.y, p.y, 1e-4) << w << "x" << h;
    }
    // The camera centre is the middle of the design area; world y points up, pixel y down.
    const RectI v = view.Viewport();
    const Vec2 middle = view.ScreenToWorld({v.x + v.w / 2.0f, v.y + v.h / 2.0f});
    EXPECT_NEAR(middle.x, 1.5f, 1e-4);
    EXPECT_NEAR(middle.y, -2, 1e-4);
    // On the 300x1000 output, pixel row 0 lies in the bar above the viewport, so the mapping has
    // to carry on past the design area.
    EXPECT_GT(view.ScreenToWorld({v.x + v.w / 2.0f, 0}).y, middle.y);
  }
}

TEST(ViewTransformTest, VisibleWorldIsTheDesignAreaAroundTheCamera) {
  // 5 is half the visible height and 0.5 is width over height, so the area is 5 by 10 with its
  // lower left corner at (1 - 2.5, 2 - 5). The square output is wider than that; its side bars do
  // not count.
  const ViewTransform view(CameraView{{1, 2}, 5, 0.5f}, 100, 100);
  const RectF r = view.VisibleWorld();
  EXPECT_FLOAT_EQ(r.x, -1.5f);
  EXPECT_FLOAT_EQ(r.y, -3);
  EXPECT_FLOAT_EQ(r.w, 5);
  EXPECT_FLOAT_EQ(r.h, 10);
}

TEST(NullRendererTest, MapsPointersButKeepsNoPixels) {
  NullRenderer renderer(450, 800);
  renderer.BeginFrame(CameraView{{0, 3}}, {});
  renderer.DrawSprite({});
  renderer.DrawText({});
  renderer.EndFrame();
  EXPECT_EQ(renderer.ReadPixels(), nullptr);
  // The middle pixel of 450x800 must come back as the camera centre given to BeginFrame.
  const Vec2 centre = renderer.ScreenToWorld({225, 400});
  EXPECT_NEAR(centre.x, 0, 1e-5);
  EXPECT_NEAR(centre.y, 3, 1e-5);
}

}  // namespace
}  // namespace pp
