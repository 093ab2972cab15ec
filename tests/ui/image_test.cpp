/*
 * Checks what Image, Text and Outline hand to the renderer: the cropped source, size, position and
 * rotation of a quad, the drawing order, and the scaled text box. Geometry tests call BuildQuad or
 * Draw on one component. Order and outline tests draw a full frame through RenderSystem into
 * RecordingRenderer, which keeps the draws in a list and paints nothing. Sizes and positions are
 * in world units, source rectangles in pixels.
 */
#include "platform/ui/image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/components/render_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/outline.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace pp::test {
namespace {

// Keeps what a frame draws, in drawing order.
class RecordingRenderer final : public IRenderer {
 public:
  RecordingRenderer() : IRenderer(450, 800) {}
  // Emptied at each frame, so a recorder used for two frames holds the second one only. The
  // outline test counts on this.
  void BeginFrame(const CameraView&, Color) override { drawn.clear(); }
  void DrawSprite(const SpriteDraw& s) override { drawn.push_back({s.tint, s.position, false}); }
  void DrawText(const TextDraw& t) override { drawn.push_back({t.color, t.position, true}); }
  void EndFrame() override {}
  TexturePtr ReadPixels() override { return nullptr; }
  int OutputWidth() const override { return 450; }
  int OutputHeight() const override { return 800; }
  struct Drawn {
    Color color;
    Vec2 position;
    bool text;
  };
  std::vector<Drawn> drawn;
};

// The pivot is the centre, so a drawn position is the middle of the quad. At 100 pixels per unit a
// rectangle of 100 x 50 pixels is 1 x 0.5 units.
SpritePtr TestSprite(RectI rect) {
  auto texture = std::make_shared<Texture>(200, 100);
  return Sprite::Create(texture, rect, {0.5f, 0.5f});  // 100 pixels per unit
}

void ExpectNear(Vec2 got, Vec2 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
}

TEST_F(UiTest, FilledImageShowsItsFractionKeepingTheLeftOrBottomEdge) {
  GameObject* o = Object("Bar", {2, 1});
  auto* image = o->AddComponent<Image>();
  image->sprite = TestSprite({10, 20, 100, 50});  // 1 x 0.5 units
  // Horizontal at 0.25 keeps 25 of 100 pixels. The left edge stays at 2 - 0.5 = 1.5, so the centre
  // moves to 1.5 + 0.125 = 1.625. Vertical at 0.4 keeps 20 of 50 pixels from the bottom edge at
  // 0.75, with its centre at 0.85. Without a fill method the amount has no effect.
  struct Case {
    FillMethod method;
    float amount;
    RectI src;
    Vec2 size, position;
  } cases[] = {
      {FillMethod::Horizontal, 0.25f, {10, 20, 25, 50}, {0.25f, 0.5f}, {1.625f, 1}},
      {FillMethod::Vertical, 0.4f, {10, 20, 100, 20}, {1, 0.2f}, {2, 0.85f}},
      {FillMethod::Horizontal, 1, {10, 20, 100, 50}, {1, 0.5f}, {2, 1}},
      {FillMethod::None, 0.3f, {10, 20, 100, 50}, {1, 0.5f}, {2, 1}},
  };
  for (const Case& c : cases) {
    image->fillMethod = c.method;
    image->SetFillAmount(c.amount);
    SpriteDraw d;
    ASSERT_TRUE(image->BuildQuad(d));
    EXPECT_EQ(d.src, c.src) << c.amount;
    ExpectNear(d.size, c.size, "size");
    ExpectNear(d.position, c.position, "position");
  }
  // Nothing shows at 0, nor when the crop rounds away to no pixel.
  SpriteDraw d;
  image->fillMethod = FillMethod::Horizontal;
  image->SetFillAmount(0);
  EXPECT_FALSE(image->BuildQuad(d));
  // 0.004 of 100 pixels is 0.4 of a pixel, which rounds to 0.
  image->SetFillAmount(0.004f);
  EXPECT_FALSE(image->BuildQuad(d));
}

TEST_F(UiTest, FilledImageTurnedWithItsObjectKeepsItsStartEdge) {
  GameObject* o = Object("Bar");
  // The shift for the fill has to be scaled and turned with the object. The kept half is 1 unit
  // wide with its centre at x = -0.5, and a turn by 90 degrees takes (-0.5, 0) to (0, -0.5).
  o->transform().localEulerAngles = {0, 0, 90};
  o->transform().localScale = {2, 1, 1};
  auto* image = o->AddComponent<Image>();
  image->size = {1, 0.5f};  // no sprite: a solid quad, 2 x 0.5 after scaling
  image->fillMethod = FillMethod::Horizontal;
  image->fillAmount = 0.5f;
  SpriteDraw d;
  ASSERT_TRUE(image->BuildQuad(d));
  EXPECT_EQ(d.texture, nullptr);
  ExpectNear(d.size, {1, 0.5f}, "size");
  ExpectNear(d.position, {0, -0.5f}, "the left half, turned to point down");
  EXPECT_FLOAT_EQ(d.rotationDeg, 90);
}

TEST_F(UiTest, FillAmountIsClampedFromCodeAndContent) {
  auto* image = Object("I")->AddComponent<Image>();
  const FieldInfo* field = Image::StaticType().FindField("fillAmount");
  ASSERT_NE(field, nullptr);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // NaN compares false with everything, so it could slip through a plain range check; it has to
  // become 0. Each value goes in by assignment and again through the described field, since
  // content uses the second way.
  for (auto [in, out] : {std::pair{1.7f, 1.0f}, {-0.5f, 0.0f}, {0.3f, 0.3f}, {nan, 0.0f}}) {
    image->fillAmount = in;
    EXPECT_FLOAT_EQ(image->fillAmount, out) << in;
    field->set(*image, in, LoadContext{});
    EXPECT_FLOAT_EQ(image->fillAmount, out) << in;
    Json shown;
    field->get(*image, shown);
    EXPECT_FLOAT_EQ(shown.get<float>(), out) << in;
  }
}

// The sprite is twice as wide as high. In the 1 x 1 box the width is the limit and gives 1 x 0.5;
// in the 3 x 1 box the height is the limit and gives 2 x 1.
TEST_F(UiTest, PreserveAspectFitsTheSpriteInsideItsRectangle) {
  auto* image = Object("I")->AddComponent<Image>();
  image->sprite = TestSprite({0, 0, 200, 100});
  image->size = {1, 1};
  image->preserveAspect = true;
  SpriteDraw d;
  ASSERT_TRUE(image->BuildQuad(d));
  ExpectNear(d.size, {1, 0.5f}, "wide sprite in a square");
  image->size = {3, 1};
  ASSERT_TRUE(image->BuildQuad(d));
  ExpectNear(d.size, {2, 1}, "wide sprite in a wider box");
}

TEST_F(UiTest, CanvasOrderThenSceneOrderDecidesWhatDrawsOnTop) {
  // The red channel serves as a label, so the drawing order can be read back from the recorded
  // colours.
  auto colored = [&](const char* name, GameObject* parent, float shade) {
    GameObject* o = Object(name, {}, parent);
    auto* image = o->AddComponent<Image>();
    image->size = {1, 1};
    image->color = {shade, 0, 0, 1};
    return o;
  };
  // Created first but given order 5, so it must be drawn last; going by scene order alone would
  // put it first.
  GameObject* top = Object("Top");
  top->AddComponent<Canvas>()->sortingOrder = 5;
  colored("TopImage", top, 0.5f);
  GameObject* base = Object("Base");
  base->AddComponent<Canvas>();
  GameObject* first = colored("First", base, 0.1f);
  colored("FirstChild", first, 0.2f);
  Object("Label", {}, base)->AddComponent<Text>()->text = "hi";
  colored("Second", base, 0.3f);
  colored("NoCanvas", nullptr, 0.4f);  // no canvas: order 0, drawn with the base canvas

  RecordingRenderer out;
  RenderSystem(world).DrawFrame(out);
  std::vector<float> shades;
  // Text has no shade of its own here and is marked with -1, which no image uses.
  for (const auto& d : out.drawn) shades.push_back(d.text ? -1 : d.color.r);
  EXPECT_EQ(shades, (std::vector<float>{0.1f, 0.2f, -1, 0.3f, 0.4f, 0.5f}));
}

TEST_F(UiTest, EnabledOutlineDrawsTheHighlightBehindItsGraphic) {
  GameObject* o = Object("Entry", {1, 1});
  auto* image = o->AddComponent<Image>();
  image->size = {1, 1};
  image->color = {1, 1, 1, 0.5f};
  auto* outline = o->AddComponent<Outline>();
  outline->effectColor = {1, 1, 0, 1};
  outline->effectDistance = {0.1f, 0.05f};
  RecordingRenderer out;
  RenderSystem render(world);
  render.DrawFrame(out);
  // Four shifted copies for the outline, then the graphic itself.
  ASSERT_EQ(out.drawn.size(), 5u);
  for (int i = 0; i < 4; ++i) {
    // The outline takes on the graphic's transparency: its own alpha of 1 times the image's 0.5
    // gives 0.5.
    EXPECT_EQ(out.drawn[i].color, (Color{1, 1, 0, 0.5f}));
    // The copies lie at plus or minus the effect distance around (1, 1). Only the size of the
    // shift is checked, not which copy goes to which corner.
    EXPECT_NEAR(std::abs(out.drawn[i].position.x - 1), 0.1f, 1e-5f);
    EXPECT_NEAR(std::abs(out.drawn[i].position.y - 1), 0.05f, 1e-5f);
  }
  EXPECT_EQ(out.drawn[4].color, image->color);

  outline->SetEnabled(false);
  render.DrawFrame(out);
  EXPECT_EQ(out.drawn.size(), 1u);

  auto* text = Object("Label")->AddComponent<Text>();
  text->text = "SELECTED";
  // Text is outlined by a width in its single draw and not by extra copies. The width is the
  // larger of the two distances without its sign: 0.04 from 0.03 and -0.04.
  text->gameObject()->AddComponent<Outline>()->effectDistance = {0.03f, -0.04f};
  DrawList list;
  text->Draw(list);
  ASSERT_EQ(list.items().size(), 1u);
  EXPECT_FLOAT_EQ(list.items()[0].text.outline, 0.04f);
}

TEST_F(UiTest, TextDrawsInItsScaledBoxWithItsAlignment) {
  GameObject* o = Object("Label", {0, 2});
  // The box scales on both axes, 2 x 1 becoming 4 x 0.5, while the font size follows the vertical
  // scale only: 0.6 * 0.5 = 0.3.
  o->transform().localScale = {2, 0.5f, 1};
  auto* text = o->AddComponent<Text>();
  text->text = "LEVEL 3";
  text->size = {2, 1};
  text->fontSize = 0.6f;
  text->alignment = 6;
  DrawList list;
  text->Draw(list);
  ASSERT_EQ(list.items().size(), 1u);
  const TextDraw& d = list.items()[0].text;
  EXPECT_EQ(d.utf8, "LEVEL 3");
  ExpectNear(d.boxSize, {4, 0.5f}, "box");
  EXPECT_FLOAT_EQ(d.fontSize, 0.3f);
  EXPECT_EQ(d.h, HAlign::Left);
  EXPECT_EQ(d.v, VAlign::Bottom);
  // The label has no canvas above it, so nothing is added to the base order of the interface.
  EXPECT_EQ(list.items()[0].order, kUiOrderBase);
}

}  // namespace
}  // namespace pp::test
