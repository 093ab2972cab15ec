#pragma once
// Runs a list of drawing layers from a recipe onto a canvas. Layer ops:
//   fill     a shape (or the whole canvas) with a paint
//   emoji    a colour emoji glyph fitted into a box, optionally turned and recoloured
//   text     DejaVu lettering centred on a point, filled with a paint
//   group    nested layers drawn apart and composited as one
//   scatter  many copies of a small shape or glyph at seeded random places
// Any layer may carry effects, applied to that layer alone before it is composited:
// "blur", "outline", "shadow" (one or a list), "clip" (a shape), "adjust", "opacity".
#include <vector>

#include "canvas.h"
#include "glyph_source.h"
#include "recipe_json.h"

namespace pp::artgen {

class Rng;
class Shape;
class Paint;

class Painter {
 public:
  explicit Painter(GlyphSource& glyphs) : glyphs_(glyphs) {}

  void Draw(Canvas& canvas, const Json& layers);

 private:
  void DrawLayer(Canvas& canvas, const Json& op);
  void DrawContent(Canvas& canvas, const Json& op);
  void ApplyEffects(Canvas& layer, const Json& op);
  void Emoji(Canvas& canvas, const Json& op);
  void Text(Canvas& canvas, const Json& op);
  void Scatter(Canvas& canvas, const Json& op);
  static std::vector<Vec2> ScatterPoints(const Json& op, Rng& rng);
  Canvas EmojiPicture(const Json& op);

  GlyphSource& glyphs_;
};

void FillShape(Canvas& canvas, const Shape& shape, const Paint& paint, float opacity);

}  // namespace pp::artgen
