// Text drawn offscreen: inside its box, aligned, outlined, cached, and harmless when fonts are
// missing. White or coloured text on black at 16 pixels per world unit (output 90x160).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pixel_probe.h"
#include "platform/log/log.h"
#include "platform/render/offscreen_renderer.h"

namespace pp {
namespace {

using test::PixelSet;
using test::Select;

// Draws labels into an offscreen renderer, reads the frame back and judges it by which pixels are
// lit, so no reference images are needed. Draw renders one black frame, Select turns it into a
// pixel count with bounds, and ExpectInsideBox compares those bounds with the label's box
// projected through the renderer's view. The threshold of 40 leaves out the faintest edge pixels.
// Draws within one test share a renderer, and with it the text cache, while the next test gets a
// new one.
bool Lit(Color32 c) {
  return c.r > 40 || c.g > 40 || c.b > 40;
}

class TextDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer_ = OffscreenRenderer::Create(180, 320);  // 32 pixels per unit
    ASSERT_NE(renderer_, nullptr);
  }

  TexturePtr Draw(const std::vector<TextDraw>& texts) {
    renderer_->BeginFrame(CameraView{}, {0, 0, 0, 1});
    for (const TextDraw& t : texts) renderer_->DrawText(t);
    renderer_->EndFrame();
    return renderer_->ReadPixels();
  }

  // The common starting point: a box 4 by 1 units centred on (0, 1). At 32 pixels per unit, with
  // the origin at pixel (90, 160), it covers x 26 to 154 and y 112 to 144, and the font size of
  // 0.4 is 12.8 pixels.
  static TextDraw Label(std::string text) {
    TextDraw t;
    t.utf8 = std::move(text);
    t.position = {0, 1};
    t.boxSize = {4, 1};
    t.fontSize = 0.4f;
    return t;
  }

  // The box of `t` in output pixels: x0, y0 (top-left) to x1, y1 (exclusive).
  std::array<float, 4> BoxPixels(const TextDraw& t) const {
    // World y points up and output y down, so the top edge is the centre plus half the height.
    const Vec2 tl = renderer_->View().WorldToScreen(
        {t.position.x - t.boxSize.x / 2, t.position.y + t.boxSize.y / 2});
    const Vec2 br = renderer_->View().WorldToScreen(
        {t.position.x + t.boxSize.x / 2, t.position.y - t.boxSize.y / 2});
    return {tl.x, tl.y, br.x, br.y};
  }

  // An empty set passes the four bounds checks, since its minimum starts at 1 << 30 and its
  // maximum at -1. Only minCount catches text that was not drawn, so pass 0 only where drawing
  // nothing is acceptable.
  void ExpectInsideBox(const TextDraw& t, const PixelSet& lit, int minCount = 20) const {
    const auto [x0, y0, x1, y1] = BoxPixels(t);
    EXPECT_GE(lit.count, minCount) << t.utf8;
    EXPECT_GE(lit.minX, x0 - 0.5f) << t.utf8;
    EXPECT_GE(lit.minY, y0 - 0.5f) << t.utf8;
    EXPECT_LE(lit.maxX, x1 + 0.5f) << t.utf8;
    EXPECT_LE(lit.maxY, y1 + 0.5f) << t.utf8;
  }

  std::unique_ptr<OffscreenRenderer> renderer_;
};

TEST_F(TextDrawingTest, TextLandsInsideItsBoxOnly) {
  std::vector<TextDraw> cases = {Label("Zoë 42"), Label("Score: 1250"),
                                 Label("a line far too long to fit this narrow box at all")};
  cases[1].h = HAlign::Left;
  cases[1].v = VAlign::Top;
  cases[2].boxSize = {2, 0.5f};
  cases[2].outline = 0.05f;
  // Blue counts as lit, so the outline, 1.6 pixels wide here, has to stay inside the box along
  // with the fill.
  cases[2].outlineColor = {0, 0, 1, 1};
  for (const TextDraw& t : cases) ExpectInsideBox(t, Select(*Draw({t}), Lit));
}

TEST_F(TextDrawingTest, HorizontalAlignmentMovesTheTextWithinTheBox) {
  double meanX[3];
  int i = 0;
  for (HAlign h : {HAlign::Left, HAlign::Center, HAlign::Right}) {
    TextDraw t = Label("Hi");
    t.h = h;
    meanX[i++] = Select(*Draw({t}), Lit).MeanX();
  }
  EXPECT_LT(meanX[0] + 20, meanX[1]);
  EXPECT_LT(meanX[1] + 20, meanX[2]);
  EXPECT_NEAR(meanX[1], 90, 4);  // centred on the box centre, x = 0
}

TEST_F(TextDrawingTest, VerticalAlignmentMovesTheTextWithinTheBox) {
  TextDraw top = Label("Hi"), bottom = Label("Hi");
  top.boxSize.y = bottom.boxSize.y = 3;
  top.v = VAlign::Top;
  bottom.v = VAlign::Bottom;
  // The box is 96 pixels high. The lowest lit row of the top label must lie more than 20 pixels
  // above the highest lit row of the bottom one.
  EXPECT_LT(Select(*Draw({top}), Lit).maxY + 20, Select(*Draw({bottom}), Lit).minY);
}

TEST_F(TextDrawingTest, GlyphsDifferByWeightAccentAndColour) {
  const int regular = Select(*Draw({Label("Zoe")}), Lit).count;
  const int accented = Select(*Draw({Label("Zoë")}), Lit).count;
  TextDraw bold = Label("Zoe");
  bold.bold = true;
  EXPECT_GT(accented, regular);  // the diaeresis adds ink
  EXPECT_GT(Select(*Draw({bold}), Lit).count, regular);

  TextDraw red = Label("Zoe");
  red.color = {1, 0, 0, 1};
  const TexturePtr frame = Draw({red});
  EXPECT_GT(Select(*frame, [](Color32 c) { return c.r > 200; }).count, 10);
  EXPECT_EQ(Select(*frame, [](Color32 c) { return c.g > 40 || c.b > 40; }).count, 0);
}

TEST_F(TextDrawingTest, OutlineSurroundsTheFillInItsOwnColour) {
  TextDraw t = Label("OK");
  t.color = {1, 0, 0, 1};
  t.outline = 0.06f;
  t.outlineColor = {0, 0, 1, 1};
  const TexturePtr frame = Draw({t});
  // The two colour tests leave out the blended pixels where fill and outline meet, so neither set
  // borrows from the other.
  const PixelSet fill = Select(*frame, [](Color32 c) { return c.r > 200 && c.b < 60; });
  const PixelSet rim = Select(*frame, [](Color32 c) { return c.b > 200 && c.r < 60; });
  EXPECT_GT(fill.count, 20);
  EXPECT_GT(rim.count, 20);
  EXPECT_LT(rim.minX, fill.minX);
  EXPECT_GT(rim.maxX, fill.maxX);
}

TEST_F(TextDrawingTest, RotationTurnsTheTextAboutTheBoxCentre) {
  TextDraw t = Label("WWWWWW");
  // With the box centred on the origin, a turn about its centre leaves the middle of the text at
  // output row 160.
  t.position = {0, 0};
  const PixelSet flat = Select(*Draw({t}), Lit);
  t.rotationDeg = 90;
  const PixelSet turned = Select(*Draw({t}), Lit);
  EXPECT_GT(flat.maxX - flat.minX, 2 * (flat.maxY - flat.minY));
  EXPECT_GT(turned.maxY - turned.minY, 2 * (turned.maxX - turned.minX));
  EXPECT_NEAR((turned.minY + turned.maxY) / 2.0, 160, 4);
}

TEST_F(TextDrawingTest, SteadyFramesRenderNoGlyphs) {
  TextDraw t = Label("Coins 300");
  Draw({t});
  const uint64_t first = renderer_->GetStats().textRenders;
  EXPECT_EQ(first, 1u);
  t.color = {0, 1, 0, 1};
  t.position = {1, -2};
  Draw({t});
  Draw({t});
  // Colour and position are not part of what the cache compares, so moving or recolouring a label
  // reuses its glyphs. Changing one digit below costs exactly one more render.
  EXPECT_EQ(renderer_->GetStats().textRenders, first);
  t.utf8 = "Coins 303";
  Draw({t});
  EXPECT_EQ(renderer_->GetStats().textRenders, first + 1);
}

TEST_F(TextDrawingTest, MeasureMatchesWhatIsDrawnAndFitsTheBox) {
  TextDraw shortText = Label("ab"), longText = Label("abcdef");
  const Vec2 s = renderer_->MeasureText(shortText), l = renderer_->MeasureText(longText);
  EXPECT_GT(l.x, s.x * 2);
  EXPECT_LE(l.x, longText.boxSize.x);
  EXPECT_GT(s.y, shortText.fontSize);
  const PixelSet lit = Select(*Draw({longText}), Lit);
  // Measured sizes are in world units, hence the factor of 32. The drawn ink may be narrower than
  // the measure but not wider.
  EXPECT_LE(lit.maxX - lit.minX, l.x * 32);
  EXPECT_EQ(renderer_->MeasureText(Label("")), Vec2{});
}

TEST_F(TextDrawingTest, OddInputDrawsNothingOrSomethingButNeverCrashes) {
  EXPECT_EQ(Select(*Draw({Label("")}), Lit).count, 0);
  TextDraw tiny = Label("tiny");
  tiny.fontSize = 0.001f;
  TextDraw noBox = Label("free");
  noBox.boxSize = {};
  for (const TextDraw& t : {Label("\xff\xfe broken"), tiny}) {
    // The minimum is 0 because either label may leave no visible ink: the tiny one is about 0.03
    // pixels high.
    ExpectInsideBox(t, Select(*Draw({t}), Lit), 0);
  }
  EXPECT_GT(Select(*Draw({noBox}), Lit).count, 20);  // no box: drawn at its natural size
}

TEST_F(TextDrawingTest, AFittedLabelKeepsOneLineAndShrinksNoFurtherThanItNeeds) {
  struct Case {
    const char* text;
    Vec2 box;
  };
  for (const Case& c : {Case{"360", {0.5f, 0.4f}}, Case{"WWWWWWWWWWWWWWWW", {1.9f, 0.4f}},
                        Case{"LEVEL 9999", {1.0f, 0.26f}}, Case{"NO THANKS", {1.2f, 0.6f}}}) {
    SCOPED_TRACE(c.text);
    TextDraw wrapped = Label(c.text);
    wrapped.boxSize = c.box;
    TextDraw fitted = wrapped;
    fitted.fit = true;
    fitted.minFontSize = 0.05f;
    // Checks the premise of each case: without fit the text breaks into several lines, even "360",
    // which has no space to break at.
    EXPECT_GT(renderer_->MeasureTextLines(wrapped).lines, 1) << "the box is too narrow for it";
    const auto m = renderer_->MeasureTextLines(fitted);
    EXPECT_EQ(m.lines, 1);
    // One output pixel of slack for rounding.
    EXPECT_LE(m.size.x, c.box.x + 1 / 32.0f);
    EXPECT_LE(m.fontSize, fitted.fontSize);
    EXPECT_GE(m.fontSize, fitted.minFontSize);
    // One em more would not fit: the label is as large as its box allows.
    EXPECT_GT(m.size.x * (m.fontSize + 1.5f * 0.73f / 32) / m.fontSize, c.box.x - 2 / 32.0f);
    ExpectInsideBox(fitted, Select(*Draw({fitted}), Lit), 5);
  }
  TextDraw roomy = Label("12");
  roomy.fit = true;
  EXPECT_FLOAT_EQ(renderer_->MeasureTextLines(roomy).fontSize,
                  renderer_->MeasureTextLines(Label("12")).fontSize)
      << "text that fits keeps its design size";
  TextDraw lines = Label("A\nB");
  lines.boxSize = {4, 2};
  // Fitting stops automatic wrapping only; a line feed in the text still starts a new line.
  lines.fit = true;
  EXPECT_EQ(renderer_->MeasureTextLines(lines).lines, 2) << "its own line feeds stay";
}

TEST_F(TextDrawingTest, CharactersTheFontLacksComeFromAnotherFontOrShowAMark) {
  const auto ink = [this](const std::string& text) {
    TextDraw t = Label(text);
    t.boxSize = {4, 1.5f};
    t.fontSize = 0.6f;
    return Draw({t});
  };
  const auto same = [](const Texture& a, const Texture& b) {
    return a.width() == b.width() && a.height() == b.height() && a.rgba() == b.rgba();
  };
  const TexturePtr names = ink("\u674E\u96F7");  // a Chinese given and family name
  // Two marks, to match the two unknown characters and the two-byte invalid strings below, so the
  // frames can be compared directly.
  const TexturePtr marks = ink("\uFFFD\uFFFD");
  const TexturePtr unknown = ink("\U0010FFFD\U0010FFFD");  // in no font at all
  EXPECT_GT(Select(*names, Lit).count, 200);
  EXPECT_FALSE(same(*names, *marks)) << "drawn from a font that has them, not as marks";
  // A character no font has shows the replacement mark (a filled diamond), not an empty box.
  const PixelSet markInk = Select(*marks, Lit), unknownInk = Select(*unknown, Lit);
  EXPECT_GT(markInk.count, 100);
  // Compared by ink and bounds with a small tolerance, not byte for byte, so slight differences in
  // rasterising do not matter.
  EXPECT_NEAR(unknownInk.count, markInk.count, markInk.count * 0.05);
  EXPECT_NEAR(unknownInk.minX, markInk.minX, 2);
  EXPECT_NEAR(unknownInk.maxX, markInk.maxX, 2);
  EXPECT_NEAR(unknownInk.minY, markInk.minY, 2);
  EXPECT_NEAR(unknownInk.maxY, markInk.maxY, 2);
  // Each byte that starts no character shows one mark, as an unknown character does: an
  // overlong "/" is no slash.
  for (const char* bad : {"\xC0\xAF", "\xFF\xFE"})
    EXPECT_TRUE(same(*ink(bad), *unknown)) << testing::PrintToString(std::string(bad));

  // A colour emoji keeps its colours beside plain text, outlined or not, inside its box.
  for (float outline : {0.0f, 0.05f}) {
    SCOPED_TRACE(outline);
    TextDraw apple = Label("Mia \U0001F34E");
    apple.boxSize = {4, 1.5f};
    apple.outline = outline;
    apple.outlineColor = {0, 0, 1, 1};
    const TexturePtr frame = Draw({apple});
    // The letters are white and the outline blue, and no blend of those has more red than green,
    // so these pixels can come only from the emoji.
    EXPECT_GT(Select(*frame, [](Color32 c) { return c.r > 150 && c.g < 90 && c.b < 90; }).count,
              10);
    ExpectInsideBox(apple, Select(*frame, Lit));
  }
}

TEST(TextFontsTest, MissingFontGivesOneLogLineAndSkipsText) {
  std::vector<std::string> lines;
  SetLogSink([&](std::string_view line) { lines.emplace_back(line); });
  auto renderer = OffscreenRenderer::Create(
      90, 160, FontFiles{"/nonexistent/Regular.ttf", "/nonexistent/Bold.ttf"});
  ASSERT_NE(renderer, nullptr);
  renderer->BeginFrame(CameraView{}, {0, 0, 0, 1});
  TextDraw t;
  t.utf8 = "hello";
  t.boxSize = {4, 1};
  renderer->DrawText(t);
  SpriteDraw quad;
  quad.size = {1, 1};
  renderer->DrawSprite(quad);
  renderer->EndFrame();
  // The sink refers to the local vector, so it is removed before the vector goes out of scope.
  SetLogSink(nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("/nonexistent/Regular.ttf"), std::string::npos);
  // Sprites still draw; text is skipped.
  const TexturePtr frame = renderer->ReadPixels();
  EXPECT_EQ(test::At(*frame, 45, 80), (Color32{255, 255, 255, 255}));
  // At 16 pixels per unit the one-unit sprite covers 16 by 16 pixels. An exact count of 256 also
  // shows that the text, whose box is wider than the sprite, left no ink beside it.
  EXPECT_EQ(Select(*frame, Lit).count, 16 * 16);
}

}  // namespace
}  // namespace pp
