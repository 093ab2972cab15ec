/*
 * Turns a recipe's list of layers into pixels. Draw walks the list in order, and DrawLayer either
 * paints straight onto the canvas or, for groups and layers with effects, onto a separate canvas
 * that ApplyEffects finishes before it is composited. DrawContent picks the painting method by the
 * layer's "op", and a group leads back into Draw. Paints and shape coverage are sampled at pixel
 * centres in canvas coordinates, and results are blended in premultiplied colour.
 */
#include "painter.h"

#include <algorithm>
#include <cmath>

#include "effects.h"
#include "image_ops.h"
#include "paint.h"
#include "rng.h"
#include "shape.h"

namespace pp::artgen {

namespace {

// A key listed here makes DrawLayer use a separate canvas, the one path that calls ApplyEffects.
// An effect missing from the list would be ignored on a layer that has no other effect and is not
// a group.
constexpr const char* kEffectKeys[] = {"blur", "outline", "shadow", "clip", "adjust", "opacity"};

bool HasEffects(const Json& op) {
  for (const char* key : kEffectKeys)
    if (op.contains(key)) return true;
  return false;
}

// "rect" wins over "center" and "size", which describe a square: centre [50, 40] and size 20 give
// x 40, y 30, 20 wide and 20 high.
RectF BoxOf(const Json& op) {
  if (op.contains("rect")) {
    const Json& r = op["rect"];
    if (!r.is_array() || r.size() != 4) throw RecipeError("\"rect\" is [x, y, w, h]");
    for (const Json& v : r)
      if (!v.is_number()) throw RecipeError("\"rect\" is [x, y, w, h]");
    return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
  }
  Vec2 c = ToVec2(Required(op, "center"));
  float size = RequiredNumber(op, "size");
  return {c.x - size / 2, c.y - size / 2, size, size};
}

void ApplyShadow(Canvas& layer, const Json& s) {
  DropShadow(layer, Vec2Or(s, "offset", {0, 4}), NumberOr(s, "blur", 6),
             ColorOr(s, "color", {0, 0, 0, 0.35f}));
}

}  // namespace

// Loops over the shape's bounds cut to the canvas, so no pixel outside it is touched and a shape
// beyond the edge draws nothing.
void FillShape(Canvas& canvas, const Shape& shape, const Paint& paint, float opacity) {
  RectF b = shape.Bounds();
  int x0 = std::max(0, static_cast<int>(std::floor(b.x)));
  int y0 = std::max(0, static_cast<int>(std::floor(b.y)));
  int x1 = std::min(canvas.width(), static_cast<int>(std::ceil(b.x + b.w)));
  int y1 = std::min(canvas.height(), static_cast<int>(std::ceil(b.y + b.h)));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      Vec2 p{x + 0.5f, y + 0.5f};
      float cov = shape.Coverage(p) * opacity;
      if (cov > 0) canvas.At(x, y) = (paint.At(p) * cov).Over(canvas.At(x, y));
    }
}

void Painter::Draw(Canvas& canvas, const Json& layers) {
  if (!layers.is_array()) throw RecipeError("\"layers\" must be a list");
  for (size_t i = 0; i < layers.size(); ++i) {
    try {
      DrawLayer(canvas, layers[i]);
    } catch (const RecipeError& e) {
      // Nested groups add a prefix at each level, giving messages such as "layer 2: layer 0: ...".
      throw RecipeError("layer " + std::to_string(i) + ": " + e.what());
    }
  }
}

void Painter::DrawLayer(Canvas& canvas, const Json& op) {
  if (!op.is_object()) throw RecipeError("a layer must be an object");
  if (!HasEffects(op) && op.value("op", "") != "group") {
    DrawContent(canvas, op);
    return;
  }
  // It has the size of the target canvas, so recipe coordinates mean the same place on both.
  Canvas layer(canvas.width(), canvas.height());
  DrawContent(layer, op);
  ApplyEffects(layer, op);
  canvas.DrawOver(layer, 0, 0, NumberOr(op, "opacity", 1));
}

void Painter::DrawContent(Canvas& canvas, const Json& op) {
  std::string kind = RequiredString(op, "op");
  if (kind == "fill") {
    Paint paint = Paint::FromJson(Required(op, "paint"));
    if (op.contains("shape")) {
      FillShape(canvas, Shape::FromJson(op["shape"]), paint, 1);
    } else {
      for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
          canvas.At(x, y) = paint.At({x + 0.5f, y + 0.5f}).Over(canvas.At(x, y));
    }
  } else if (kind == "emoji") {
    Emoji(canvas, op);
  } else if (kind == "text") {
    Text(canvas, op);
  } else if (kind == "group") {
    Draw(canvas, Required(op, "layers"));
  } else if (kind == "scatter") {
    Scatter(canvas, op);
  } else {
    throw RecipeError("unknown layer op \"" + kind + "\"");
  }
}

// The order is fixed here and does not follow the order of keys in the recipe. Clipping comes
// before the blur, so a blurred layer gets a soft clip edge, and the shadow is made from the layer
// with its outline. Opacity is left to DrawLayer.
void Painter::ApplyEffects(Canvas& layer, const Json& op) {
  if (op.contains("adjust")) AdjustColors(layer, ColorAdjust::FromJson(op["adjust"]));
  if (op.contains("clip")) {
    Shape clip = Shape::FromJson(op["clip"]);
    for (int y = 0; y < layer.height(); ++y)
      for (int x = 0; x < layer.width(); ++x)
        layer.At(x, y) = layer.At(x, y) * clip.Coverage({x + 0.5f, y + 0.5f});
  }
  if (op.contains("blur")) Blur(layer, NumberOr(op, "blur", 0));
  if (op.contains("outline")) {
    const Json& o = op["outline"];
    Outline(layer, RequiredNumber(o, "width"), ColorOr(o, "color", {1, 1, 1, 1}));
  }
  if (op.contains("shadow")) {
    const Json& s = op["shadow"];
    if (s.is_array()) {
      for (const Json& one : s) ApplyShadow(layer, one);
    } else {
      ApplyShadow(layer, s);
    }
  }
}

// The largest part is picked before turning. The result may be empty: Emoji reports that as an
// error, while Scatter guards its division by the glyph's size.
Canvas Painter::EmojiPicture(const Json& op) {
  Canvas glyph = glyphs_.Emoji(RequiredString(op, "text"));
  if (op.contains("largest_part")) KeepLargestPart(glyph, NumberOr(op, "largest_part", 2));
  return RotatedAndTrimmed(glyph, NumberOr(op, "rotate", 0));
}

void Painter::Emoji(Canvas& canvas, const Json& op) {
  Canvas picture = EmojiPicture(op);
  if (picture.width() == 0)
    throw RecipeError("the emoji font has no picture for \"" + RequiredString(op, "text") + "\"");
  DrawFitted(canvas, picture, BoxOf(op), 1);
}

void Painter::Text(Canvas& canvas, const Json& op) {
  Canvas glyphs = glyphs_.Text(RequiredString(op, "text"), StringOr(op, "font", "DejaVuSans-Bold"),
                               static_cast<int>(RequiredNumber(op, "size")));
  // Trimming first makes "center" the middle of the visible letters rather than of the rendered
  // canvas.
  glyphs = glyphs.Crop(glyphs.OpaqueBounds());
  Canvas mask(canvas.width(), canvas.height());
  DrawTransformed(mask, glyphs, ToVec2(Required(op, "center")), 1, NumberOr(op, "rotate", 0), 1);
  Paint paint = op.contains("paint") ? Paint::FromJson(op["paint"]) : Paint::Solid({1, 1, 1, 1});
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) {
      // Only the mask's alpha counts. The paint is read at canvas positions, so a gradient does
      // not turn with the lettering.
      float a = mask.At(x, y).a;
      if (a > 0) canvas.At(x, y) = (paint.At({x + 0.5f, y + 0.5f}) * a).Over(canvas.At(x, y));
    }
}

// Takes the caller's generator, so the points use up random numbers before Scatter varies the
// items. With the same seed, a different number of points therefore changes the items' looks too.
std::vector<Vec2> Painter::ScatterPoints(const Json& op, Rng& rng) {
  std::vector<Vec2> points;
  if (op.contains("grid")) {
    // One item at each cell centre of "box", moved by up to "jitter" pixels.
    Vec2 grid = ToVec2(op["grid"]);
    RectF box = BoxOf({{"rect", Required(op, "box")}});
    float jitter = NumberOr(op, "jitter", 0);
    int columns = std::clamp(static_cast<int>(grid.x), 1, 200);
    int rows = std::clamp(static_cast<int>(grid.y), 1, 200);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c)
        points.emplace_back(box.x + box.w * (c + 0.5f) / columns + rng.Range(-jitter, jitter),
                            box.y + box.h * (r + 0.5f) / rows + rng.Range(-jitter, jitter));
    return points;
  }
  // "count" items anywhere inside "area" and outside "avoid".
  Shape area = Shape::FromJson(Required(op, "area"));
  bool avoids = op.contains("avoid");
  Shape avoid = avoids ? Shape::FromJson(op["avoid"]) : area;
  RectF b = area.Bounds();
  int count = std::clamp(IntOr(op, "count", 10), 0, 5000);
  // Random points in the bounds are kept when they hit the free area. The limit ends the loop when
  // little space is free: 10 items get at most 500 tries, so fewer points may come back.
  for (int tries = 0; static_cast<int>(points.size()) < count && tries < count * 50; ++tries) {
    Vec2 p{rng.Range(b.x, b.x + b.w), rng.Range(b.y, b.y + b.h)};
    // Tests the item's centre point, so an item may still reach over the edge.
    if (area.Distance(p) < 0 && !(avoids && avoid.Distance(p) < 0)) points.push_back(p);
  }
  return points;
}

void Painter::Scatter(Canvas& canvas, const Json& op) {
  const Json& item = Required(op, "item");
  Rng rng(static_cast<uint64_t>(IntOr(op, "seed", 1)));
  Vec2 scale = RangeOr(op, "scale", {1, 1}), turn = RangeOr(op, "rotate", {0, 0});
  Vec2 alpha = RangeOr(op, "alpha", {1, 1});
  std::vector<Color> colors;
  if (op.contains("colors"))
    for (const Json& c : op["colors"]) colors.push_back(ToColor(c));
  bool isGlyph = item.contains("emoji");
  Canvas glyph = isGlyph ? EmojiPicture({{"text", item["emoji"]}}) : Canvas();
  // Scales the glyph's longer side to "size": 136 x 128 pixels at size 34 gives 0.25. The 1 avoids
  // a division by zero for an empty glyph.
  float fit = isGlyph ? RequiredNumber(item, "size") /
                            static_cast<float>(std::max({glyph.width(), glyph.height(), 1}))
                      : 0;
  Shape shape =
      Shape::FromJson(isGlyph ? Json{{"type", "circle"}, {"r", 1}} : Required(item, "shape"));
  Paint paint =
      item.contains("paint") ? Paint::FromJson(item["paint"]) : Paint::Solid({1, 1, 1, 1});
  for (Vec2 p : ScatterPoints(op, rng)) {
    float s = rng.Range(scale.x, scale.y), r = rng.Range(turn.x, turn.y);
    float a = rng.Range(alpha.x, alpha.y);
    // A number is drawn here only when colours are given, so adding a list changes the random
    // values of later items.
    size_t pick = colors.empty() ? 0 : rng.Next() % colors.size();
    if (isGlyph) {
      DrawTransformed(canvas, glyph, p, fit * s, r, a);
      continue;
    }
    // Place builds on the values already there, so each item starts from a fresh copy.
    Shape one = shape;
    one.Place(p, r, s);
    FillShape(canvas, one, colors.empty() ? paint : Paint::Solid(colors[pick]), a);
  }
}

}  // namespace pp::artgen
