// Sprites drawn offscreen land on the expected pixels. The output is 90x160, so the default
// camera maps one world unit to 16 pixels and the world origin to pixel (45, 80).
#include <gtest/gtest.h>

#include <filesystem>

#include "pixel_probe.h"
#include "platform/image/image_codec.h"
#include "platform/render/offscreen_renderer.h"

namespace pp {
namespace {

using test::At;
using test::Near;
using test::ToColor32;

// Opaque black, equal to kBlack, so a pixel no sprite has touched compares equal to kBlack.
constexpr Color kClear{0, 0, 0, 1};
constexpr Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

// Each test gets a fresh renderer, so the texture cache and the counters in its stats start from
// nothing.
class SpriteDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer_ = OffscreenRenderer::Create(90, 160);
    ASSERT_NE(renderer_, nullptr);
  }

  // Draws one complete frame in list order and returns its pixels. The read has to follow
  // EndFrame, since ReadPixels gives null while a frame is open. The view of this frame stays
  // available through renderer_->View() for converting world points to pixels.
  TexturePtr Draw(std::initializer_list<SpriteDraw> sprites, Color clear = kClear) {
    renderer_->BeginFrame(CameraView{}, clear);
    for (const SpriteDraw& s : sprites) renderer_->DrawSprite(s);
    renderer_->EndFrame();
    return renderer_->ReadPixels();
  }

  // Without a texture the quad is filled with the tint alone. A default Color is opaque white, so
  // a textured quad with no tint given shows its texture's own colours.
  static SpriteDraw Quad(Vec2 size, Vec2 position = {}, Color tint = {}, TexturePtr texture = {}) {
    SpriteDraw s;
    s.size = size;
    s.position = position;
    s.tint = tint;
    s.texture = std::move(texture);
    return s;
  }

  // Lower-left red, lower-right green, upper-left blue, upper-right white; point filtered.
  static TexturePtr Corners() {
    auto t = std::make_shared<Texture>(2, 2);
    t->SetPixel(0, 0, kRed);
    t->SetPixel(1, 0, kGreen);
    t->SetPixel(0, 1, kBlue);
    t->SetPixel(1, 1, kWhite);
    // Point filtering keeps each texel a flat block of colour. On a 2x2 unit quad a block is 16x16
    // pixels, so a sample need not hit its exact centre.
    t->filter = FilterMode::Point;
    return t;
  }

  std::unique_ptr<OffscreenRenderer> renderer_;
};

TEST_F(SpriteDrawingTest, SolidQuadCoversExactlyItsRectangle) {
  const TexturePtr frame = Draw({Quad({1, 1}, {}, {1, 0, 0, 1})});
  ASSERT_NE(frame, nullptr);
  // World [-0.5, 0.5]^2 is pixels 37..52 on both axes.
  for (auto [x, y] : {std::pair{37, 72}, {52, 72}, {37, 87}, {52, 87}, {45, 80}}) {
    EXPECT_TRUE(Near(At(*frame, x, y), kRed)) << x << "," << y;
  }
  // One pixel beyond each edge: column 36 on the left, 53 on the right, row 71 above and row 88
  // below. Together with the corners tested before, this pins the size to the exact pixel.
  for (auto [x, y] : {std::pair{36, 80}, {53, 80}, {45, 71}, {45, 88}, {0, 0}}) {
    EXPECT_TRUE(Near(At(*frame, x, y), kBlack)) << x << "," << y;
  }
}

// The pivot is a fraction of the quad's size, (0, 0) being its lower-left and (1, 1) its
// upper-right corner. One world point must be covered by the quad, the other just missed.
struct PivotCase {
  Vec2 pivot;
  Vec2 insideWorld, outsideWorld;
};

TEST_F(SpriteDrawingTest, PivotPlacesTheQuadAroundThePosition) {
  const PivotCase cases[] = {
      {{0, 0}, {0.9f, 0.9f}, {-0.1f, 0.5f}},    // quad to the upper right
      {{1, 1}, {-0.9f, -0.9f}, {0.1f, -0.5f}},  // to the lower left
      {{0.5f, 0}, {0, 0.9f}, {0, -0.1f}},       // above, centred
  };
  for (const PivotCase& c : cases) {
    // The position stays at the origin, so only the pivot decides where the quad lies. With pivot
    // (0, 0) it covers 0 to 1 on both axes: (0.9, 0.9) falls inside, at about pixel (59, 65), and
    // (-0.1, 0.5) falls just left of it.
    SpriteDraw quad;
    quad.size = {1, 1};
    quad.pivot = c.pivot;
    const TexturePtr frame = Draw({quad});
    const ViewTransform& view = renderer_->View();
    const Vec2 in = view.WorldToScreen(c.insideWorld), out = view.WorldToScreen(c.outsideWorld);
    EXPECT_TRUE(Near(At(*frame, in.x, in.y), kWhite)) << c.pivot.x << "," << c.pivot.y;
    EXPECT_TRUE(Near(At(*frame, out.x, out.y), kBlack)) << c.pivot.x << "," << c.pivot.y;
  }
}

// A negative size mirrors the picture along that axis, and positive angles turn it
// counter-clockwise.
struct TransformCase {
  const char* name;
  Vec2 size;
  float rotationDeg;
  // Colours seen in the screen quadrants: lower-left, lower-right, upper-left, upper-right.
  Color32 ll, lr, ul, ur;
};

TEST_F(SpriteDrawingTest, TextureOrientationFollowsFlipsAndRotation) {
  // The combined case fixes the order: mirror first, then turn. Mirroring in x gives green and red
  // below, white and blue above. The quarter turn then moves upper left to lower left and lower
  // left to lower right, so white lands lower left and green lower right. Turning first would put
  // red at the lower left instead.
  const TransformCase cases[] = {
      {"plain", {2, 2}, 0, kRed, kGreen, kBlue, kWhite},
      {"flip x", {-2, 2}, 0, kGreen, kRed, kWhite, kBlue},
      {"flip y", {2, -2}, 0, kBlue, kWhite, kRed, kGreen},
      {"ccw 90", {2, 2}, 90, kBlue, kRed, kWhite, kGreen},
      {"cw 90", {2, 2}, -90, kGreen, kWhite, kRed, kBlue},
      {"flip x, ccw 90", {-2, 2}, 90, kWhite, kGreen, kBlue, kRed},
      {"180", {2, 2}, 180, kWhite, kBlue, kGreen, kRed},
  };
  const TexturePtr texture = Corners();
  for (const TransformCase& c : cases) {
    SpriteDraw s;
    s.texture = texture;
    s.size = c.size;
    s.rotationDeg = c.rotationDeg;
    const TexturePtr frame = Draw({s});
    // Quadrant centres: world (±0.5, ±0.5).
    EXPECT_TRUE(Near(At(*frame, 37, 88), c.ll)) << c.name;
    EXPECT_TRUE(Near(At(*frame, 53, 88), c.lr)) << c.name;
    EXPECT_TRUE(Near(At(*frame, 37, 72), c.ul)) << c.name;
    EXPECT_TRUE(Near(At(*frame, 53, 72), c.ur)) << c.name;
  }
}

TEST_F(SpriteDrawingTest, RotationTurnsAboutThePivot) {
  SpriteDraw bar;  // 2 x 0.5, hinged at its left end, turned to point up
  bar.size = {2, 0.5f};
  bar.pivot = {0, 0.5f};
  bar.position = {1, -1};
  bar.rotationDeg = 90;
  const TexturePtr frame = Draw({bar});
  const ViewTransform& view = renderer_->View();
  // Once turned, the bar covers x 0.75 to 1.25 and y -1 to 1, and these two points lie near its
  // ends.
  for (Vec2 w : {Vec2{1, -0.9f}, Vec2{1, 0.8f}}) {
    const Vec2 p = view.WorldToScreen(w);
    EXPECT_TRUE(Near(At(*frame, p.x, p.y), kWhite)) << w.x << "," << w.y;
  }
  // These points catch the likely mistakes: (2.5, -1) is covered if the bar is not turned, (1,
  // -1.5) if it is turned clockwise, and (1, 1.3) lies just past its far end.
  for (Vec2 w : {Vec2{2.5f, -1}, Vec2{1, -1.5f}, Vec2{1, 1.3f}}) {
    const Vec2 p = view.WorldToScreen(w);
    EXPECT_TRUE(Near(At(*frame, p.x, p.y), kBlack)) << w.x << "," << w.y;
  }
}

TEST_F(SpriteDrawingTest, SourceRectangleSelectsARegionFromTheLowerLeft) {
  auto sheet = std::make_shared<Texture>(4, 4);
  for (int y = 0; y < 4; ++y) {
    // Rows 0 and 1, the lower half, are red on the left and green on the right; the upper half is
    // blue throughout.
    for (int x = 0; x < 4; ++x) sheet->SetPixel(x, y, y < 2 ? (x < 2 ? kRed : kGreen) : kBlue);
  }
  // The samples lie close to the quad's corners, where linear filtering could mix in texels from
  // outside the source rectangle.
  sheet->filter = FilterMode::Point;
  // Rectangles count from the bottom: counted from the top, {0, 0, 2, 2} would come out blue. The
  // last one starts at x = 1, so a region need not line up with the coloured blocks.
  const std::pair<RectI, Color32> cases[] = {
      {{0, 0, 2, 2}, kRed}, {{2, 0, 2, 2}, kGreen}, {{1, 2, 2, 2}, kBlue}};
  for (const auto& [src, colour] : cases) {
    SpriteDraw s;
    s.texture = sheet;
    s.src = src;
    s.size = {2, 2};
    const TexturePtr frame = Draw({s});
    for (auto [x, y] : {std::pair{30, 66}, {59, 66}, {30, 95}, {59, 95}}) {
      EXPECT_TRUE(Near(At(*frame, x, y), colour)) << src.x << "," << src.y << " @" << x << "," << y;
    }
  }
}

TEST_F(SpriteDrawingTest, TintMultipliesAndAlphaBlendsOverTheClearColour) {
  auto white = std::make_shared<Texture>(1, 1);
  white->SetPixel(0, 0, kWhite);
  const SpriteDraw tinted = Quad({1, 1}, {-1, 0}, {1, 0.5f, 0, 1}, white);
  const SpriteDraw glass = Quad({1, 1}, {1, 0}, {0, 0, 1, 0.5f});  // half-transparent blue
  const TexturePtr frame = Draw({tinted, glass}, {1, 0, 0, 1});
  // At x = -1 the quad is centred on pixel 45 - 16 = 29. White times a green tint of 0.5 gives
  // 128.
  EXPECT_TRUE(Near(At(*frame, 29, 80), {255, 128, 0, 255}));
  // Half blue over the red clear colour leaves about half of each: (127, 0, 128).
  EXPECT_TRUE(Near(At(*frame, 61, 80), {127, 0, 128, 255}));
  // Between the two quads nothing is drawn, so the clear colour shows unchanged.
  EXPECT_TRUE(Near(At(*frame, 45, 80), kRed));
}

TEST_F(SpriteDrawingTest, LaterDrawsCoverEarlierOnes) {
  const TexturePtr frame = Draw({Quad({2, 2}, {}, {1, 0, 0, 1}), Quad({1, 1}, {}, {0, 1, 0, 1})});
  EXPECT_TRUE(Near(At(*frame, 45, 80), kGreen));
  // Pixel 32 is inside the red quad (29 to 60) but outside the green one (37 to 52), so the
  // earlier draw is still visible there.
  EXPECT_TRUE(Near(At(*frame, 32, 80), kRed));
}

TEST_F(SpriteDrawingTest, ChangedPixelsAreUploadedAgainAndUnchangedOnesAreNot) {
  auto texture = std::make_shared<Texture>(1, 1);
  texture->SetPixel(0, 0, kRed);
  const SpriteDraw s = Quad({1, 1}, {}, {}, texture);
  EXPECT_TRUE(Near(At(*Draw({s}), 45, 80), kRed));
  EXPECT_TRUE(Near(At(*Draw({s}), 45, 80), kRed));
  // Two frames but one upload: the second frame reuses the copy from the first. The counter is a
  // running total over frames, so the changed texture below brings it to 2.
  EXPECT_EQ(renderer_->GetStats().textureUploads, 1u);

  texture->SetPixel(0, 0, kGreen);
  EXPECT_TRUE(Near(At(*Draw({s}), 45, 80), kGreen));
  EXPECT_EQ(renderer_->GetStats().textureUploads, 2u);

  // Byte 2 is the blue channel of the only pixel, which turns the green into cyan.
  texture->MutableRgba()[2] = 255;  // writes through the mutable buffer count as changes too
  EXPECT_TRUE(Near(At(*Draw({s}), 45, 80), {0, 255, 255, 255}));
}

TEST_F(SpriteDrawingTest, CopiesOfUnusedAndDeadTexturesAreFreed) {
  auto kept = std::make_shared<Texture>(1, 1);
  auto dropped = std::make_shared<Texture>(1, 1);
  const SpriteDraw a = Quad({1, 1}, {}, {}, kept);
  SpriteDraw b = Quad({1, 1}, {}, {}, dropped);
  Draw({a, b});
  EXPECT_EQ(renderer_->GetStats().cachedTextures, 2u);
  // The sprite b still shares ownership, so this alone does not end the texture's life.
  dropped.reset();
  b = {};  // the last owner of the dropped texture
  // The kept texture is drawn in every one of these frames and must stay cached, while the copy of
  // the dead one has to be gone by the end of them.
  for (int i = 0; i < 60; ++i) Draw({a});
  EXPECT_EQ(renderer_->GetStats().cachedTextures, 1u);
  // The kept texture is still alive here, so its copy is freed purely because it has gone undrawn
  // for longer than kMaxIdleFrames.
  for (uint64_t i = 0; i <= SdlRendererCore::kMaxIdleFrames + 60; ++i) Draw({});
  EXPECT_EQ(renderer_->GetStats().cachedTextures, 0u);
}

TEST_F(SpriteDrawingTest, LetterboxBarsClipSpritesOnWideAndTallOutputs) {
  struct Case {
    int w, h;
    RectI viewport;
  };
  // The design area is 9:16 and centred. At 320x160 it is 160 * 9 / 16 = 90 wide, leaving (320 -
  // 90) / 2 = 115 on each side. At 90x320 it is 160 high, leaving 80 above and below.
  for (const Case& c : {Case{320, 160, {115, 0, 90, 160}}, Case{90, 320, {0, 80, 90, 160}}}) {
    auto renderer = OffscreenRenderer::Create(c.w, c.h);
    ASSERT_NE(renderer, nullptr);
    renderer->SetLetterboxColor({0, 0, 1, 1});
    renderer->BeginFrame(CameraView{}, {1, 0, 0, 1});
    SpriteDraw huge;  // far wider and taller than the design area
    // Forty units are 640 pixels at this scale, more than either output measures, so only clipping
    // can keep the bars free of green.
    huge.size = {40, 40};
    huge.tint = {0, 1, 0, 1};
    renderer->DrawSprite(huge);
    renderer->EndFrame();
    const TexturePtr frame = renderer->ReadPixels();
    EXPECT_EQ(renderer->View().Viewport(), c.viewport);
    const RectI v = c.viewport;
    EXPECT_TRUE(Near(At(*frame, v.x + 1, v.y + 1), kGreen));
    EXPECT_TRUE(Near(At(*frame, v.x + v.w - 1, v.y + v.h - 1), kGreen));
    // Bars on both sides stay in the bar colour.
    const bool wide = c.w > c.h * 9 / 16;
    // The first point is the last bar pixel before the viewport, the second the first bar pixel
    // after it: left and right on the wide output, above and below on the tall one.
    const auto [bx0, by0] = wide ? std::pair{v.x - 1, v.y + 5} : std::pair{v.x + 5, v.y - 1};
    const auto [bx1, by1] = wide ? std::pair{v.x + v.w, v.y + 5} : std::pair{v.x + 5, v.y + v.h};
    EXPECT_TRUE(Near(At(*frame, bx0, by0), kBlue));
    EXPECT_TRUE(Near(At(*frame, bx1, by1), kBlue));
    // A pointer on the design area's corner maps to the world corner.
    const Vec2 corner = renderer->ScreenToWorld({static_cast<float>(v.x), static_cast<float>(v.y)});
    // Half the design area is 45 pixels wide and 80 high; at 16 pixels per unit that is 2.8125 and
    // 5. The left edge is negative in x, and the top is positive because world y points up.
    EXPECT_NEAR(corner.x, -2.8125f, 1e-4);
    EXPECT_NEAR(corner.y, 5, 1e-4);
  }
}

TEST_F(SpriteDrawingTest, ReadPixelsNeedsAFinishedFrame) {
  // Null is returned both before the first frame and between BeginFrame and EndFrame.
  EXPECT_EQ(renderer_->ReadPixels(), nullptr);
  renderer_->BeginFrame(CameraView{}, kClear);
  EXPECT_EQ(renderer_->ReadPixels(), nullptr);
  renderer_->EndFrame();
  EXPECT_NE(renderer_->ReadPixels(), nullptr);
}

// Everything drawn follows from constants and the loop index, with no clock or random input, so
// two runs can be compared byte for byte. It mixes a shifted camera, mirrored and turned sprites
// (0 to 192.5 degrees), alpha from 0.4 to 0.95, and rotated, outlined text.
TexturePtr BusyScene(OffscreenRenderer& renderer, const TexturePtr& texture) {
  renderer.BeginFrame(CameraView{{0.3f, -0.2f}}, {0.2f, 0.3f, 0.4f, 1});
  for (int i = 0; i < 12; ++i) {
    SpriteDraw s;
    s.texture = texture;
    s.position = {-2.0f + i * 0.37f, -3.0f + i * 0.55f};
    s.size = {1.3f, -0.9f};
    s.rotationDeg = i * 17.5f;
    s.tint = {1, 1 - i * 0.05f, 0.5f, 0.4f + i * 0.05f};
    renderer.DrawSprite(s);
  }
  TextDraw label;
  label.utf8 = "Zoë 1234";
  label.boxSize = {4, 1};
  label.fontSize = 0.4f;
  label.rotationDeg = 12;
  label.outline = 0.04f;
  renderer.DrawText(label);
  renderer.EndFrame();
  return renderer.ReadPixels();
}

TEST(OffscreenRendererTest, SameDrawsGiveIdenticalPixelsAndSurviveAPngRoundTrip) {
  auto texture = std::make_shared<Texture>(8, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // The largest value is 7 * 32 = 224, so the casts lose nothing.
      texture->SetPixel(x, y,
                        {static_cast<uint8_t>(x * 32), static_cast<uint8_t>(y * 32), 90, 255});
    }
  }
  // Two separate renderers, so the second picture cannot profit from textures or text the first
  // has cached.
  auto first = OffscreenRenderer::Create(180, 320);
  auto second = OffscreenRenderer::Create(180, 320);
  ASSERT_TRUE(first && second);
  const TexturePtr a = BusyScene(*first, texture);
  const TexturePtr b = BusyScene(*second, texture);
  ASSERT_TRUE(a && b);
  // Compared without a tolerance, unlike the single-pixel checks above.
  EXPECT_EQ(a->rgba(), b->rgba());

  const auto file = std::filesystem::path(::testing::TempDir()) / "render_frame.png";
  ASSERT_TRUE(WritePng(*a, file));
  const TexturePtr decoded = DecodeImageFile(file);
  ASSERT_NE(decoded, nullptr);
  // PNG is lossless, so the decoded bytes, alpha included, must equal the frame exactly.
  EXPECT_EQ(decoded->rgba(), a->rgba());
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace pp
