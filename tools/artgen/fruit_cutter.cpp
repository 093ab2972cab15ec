/*
 * Splits a fruit picture down the middle and paints its inside, working from one distance field.
 * Cut measures how deep each pixel lies in the silhouette, takes the cut column, centre and
 * radius, and reshapes the depth so that thin parts fall outside the body. CrossSection compares
 * that depth with the rim and pith widths to decide where skin, pith and flesh show, and DrawCore
 * supplies the pattern. Half then slices the finished face twice, so both halves come from the
 * same painting.
 */
#include "fruit_cutter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "effects.h"
#include "paint.h"
#include "painter.h"
#include "rng.h"
#include "shape.h"

namespace pp::artgen {

namespace {

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

void Fill(Canvas& c, const Json& shape, Color color) {
  FillShape(c, Shape::FromJson(shape), Paint::Solid(color), 1);
}

Json Ellipse(Vec2 c, float rx, float ry, float rotate) {
  return {{"type", "ellipse"}, {"center", {c.x, c.y}}, {"rx", rx}, {"ry", ry}, {"rotate", rotate}};
}

// Small seeds laid out radially: `count` of them at radii r0..r1 from `center`.
void RadialSeeds(Canvas& c, Vec2 center, float r0, float r1, int count, Vec2 size, Color color,
                 uint64_t seed, float jitter) {
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    // jitter is a share of the angular step: with 8 seeds the step is 45 degrees, so 0.3 moves a
    // seed by up to 13.5 degrees.
    float a = 2 * std::numbers::pi_v<float> * (i + rng.Range(-jitter, jitter)) / count;
    float r = rng.Range(r0, r1);
    Vec2 p = center + Vec2{std::cos(a), std::sin(a)} * r;
    // The turn lines the ellipse's y radius up with the ray from the centre; a seed straight to
    // the right (a = 0) is turned by 90 degrees.
    Fill(c, Ellipse(p, size.x, size.y, -a * kRadToDeg + 90), color);
  }
}

}  // namespace

// Only "flesh" is required. The fallbacks read flesh_, so it must stay declared before the other
// colours. hasPith_ is kept apart because pith_ holds a colour even when the recipe names none.
FruitCutter::FruitCutter(const Json& cut)
    : flesh_(ToColor(Required(cut, "flesh"))),
      fleshLight_(ColorOr(cut, "flesh_light", flesh_)),
      pith_(ColorOr(cut, "pith", flesh_)),
      hasPith_(cut.contains("pith")),
      rim_(NumberOr(cut, "rim", 0.14f)),
      core_(cut.value("core", Json::object())) {
  if (rim_ < 0 || rim_ > 0.8f) throw RecipeError("\"rim\" must be within 0..0.8");
}

void FruitCutter::DrawCore(Canvas& c, Vec2 o, float R) const {
  std::string style = StringOr(core_, "style", "none");
  Color color = ColorOr(core_, "color", {0.2f, 0.12f, 0.05f, 1});
  Color color2 = ColorOr(core_, "color2", Mix(fleshLight_, {1, 1, 1, 1}, 0.5f));
  int count = std::clamp(IntOr(core_, "count", 8), 1, 64);
  uint64_t seed = static_cast<uint64_t>(IntOr(core_, "seed", 3));
  if (style == "segments") {
    for (int i = 0; i < count; ++i) {
      float a = 2 * std::numbers::pi_v<float> * i / count;
      // Spokes reach a little beyond the radius; CrossSection masks the pattern with the flesh, so
      // the excess does not spill onto the rim.
      Vec2 end = Vec2{std::cos(a), std::sin(a)} * (R * 1.1f);
      Fill(c,
           {{"type", "capsule"},
            {"center", {o.x, o.y}},
            {"from", {0, 0}},
            {"to", {end.x, end.y}},
            {"r", R * 0.03f}},
           color);
    }
    Fill(c, {{"type", "circle"}, {"center", {o.x, o.y}}, {"r", R * 0.1f}}, color);
  } else if (style == "star") {
    Fill(c,
         {{"type", "star"},
          {"center", {o.x, o.y}},
          {"points", 5},
          {"r", R * 0.34f},
          {"inner", R * 0.16f},
          {"grow", R * 0.04f}},
         color2);
    // Equal radii and zero jitter place the five seeds evenly, so the recipe's seed has no effect
    // here.
    RadialSeeds(c, o, R * 0.17f, R * 0.17f, 5, {R * 0.05f, R * 0.1f}, color, seed, 0);
  } else if (style == "seed_ring") {
    RadialSeeds(c, o, R * 0.36f, R * 0.5f, count, {R * 0.035f, R * 0.07f}, color, seed, 0.3f);
    Fill(c, Ellipse(o, R * 0.22f, R * 0.3f, 0), color2);
  } else if (style == "seeds") {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
      float a = rng.Range(0, 2 * std::numbers::pi_v<float>), r = R * rng.Range(0.25f, 0.7f);
      Vec2 p = o + Vec2{std::cos(a), std::sin(a)} * r;
      Fill(c, Ellipse(p, R * 0.045f, R * 0.08f, -a * kRadToDeg + 90), color);
    }
  } else if (style == "stone") {
    Fill(c, Ellipse(o, R * 0.4f, R * 0.52f, 0), color);
    FillShape(c, Shape::FromJson(Ellipse(o - Vec2{R * 0.1f, R * 0.14f}, R * 0.16f, R * 0.22f, 20)),
              Paint::Solid({1, 1, 1, 1}), 0.25f);
  } else if (style == "dots") {
    Fill(c, Ellipse(o, R * 0.3f, R * 0.48f, 0), color2);
    RadialSeeds(c, o, R * 0.62f, R * 0.85f, count, {R * 0.03f, R * 0.045f}, color, seed, 0.45f);
  } else if (style == "core") {
    Fill(c, {{"type", "circle"}, {"center", {o.x, o.y}}, {"r", R * 0.22f}}, color2);
    RadialSeeds(c, o, R * 0.6f, R * 0.68f, count, {R * 0.04f, R * 0.04f}, color, seed, 0.2f);
  } else if (style != "none") {
    throw RecipeError("unknown fruit core style \"" + style + "\"");
  }
}

Canvas FruitCutter::CrossSection(const Canvas& whole, Vec2 o, float R,
                                 const std::vector<float>& depth) const {
  int w = whole.width(), h = whole.height();
  float rim = R * rim_, pithWidth = hasPith_ ? R * 0.07f : 0;
  Canvas flesh(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // d counts pixels inwards from where the flesh starts. With R = 100, a rim of 0.14 and pith,
      // that is 14 + 7 = 21 pixels deep.
      float d = depth[y * w + x] - rim - pithWidth;
      if (d <= -0.5f) continue;
      float t = std::min(1.0f, (Vec2{x + 0.5f, y + 0.5f} - o).Length() / R);
      Color c = Mix(fleshLight_, flesh_, t * t);
      // A soft shade just inside the rim gives the face some depth.
      float shade = 1.0f - 0.22f * std::clamp(1.0f - d / (R * 0.25f), 0.0f, 1.0f);
      c = {c.r * shade, c.g * shade, c.b * shade, 1};
      flesh.At(x, y) = ToPremul(c) * std::clamp(d + 0.5f, 0.0f, 1.0f);
    }
  Canvas pattern(w, h);
  DrawCore(pattern, o, R);
  FillShape(pattern,
            Shape::FromJson(Ellipse(o - Vec2{R * 0.3f, R * 0.38f}, R * 0.28f, R * 0.12f, 30)),
            Paint::Solid({1, 1, 1, 1}), 0.35f);
  // Scaling the pattern by the flesh's alpha confines it to the flesh and gives it the same soft
  // edge.
  for (size_t i = 0; i < pattern.pixels().size(); ++i)
    flesh.pixels()[i] = (pattern.pixels()[i] * flesh.pixels()[i].a).Over(flesh.pixels()[i]);
  Canvas face = whole;
  if (hasPith_) {
    // Pith is laid from the rim all the way inwards; the flesh drawn over it afterwards leaves a
    // band 0.07 R wide.
    Premul pith = ToPremul(pith_);
    for (int i = 0; i < w * h; ++i) {
      float d = depth[i] - rim;
      if (d > -0.5f)
        face.pixels()[i] = (pith * std::clamp(d + 0.5f, 0.0f, 1.0f)).Over(face.pixels()[i]);
    }
  }
  face.DrawOver(flesh, 0, 0);
  return face;
}

// Copies the columns on one side of the cut, plus up to kPad more for the soft edge. The right
// half is stored starting from x0, so its pixels shift left by that much.
Canvas FruitCutter::Half(const Canvas& face, float cut, bool left) {
  constexpr int kPad = 2;
  int w = face.width(), h = face.height();
  int x0 = left ? 0 : std::max(0, static_cast<int>(std::floor(cut)) - kPad);
  int x1 = left ? std::min(w, static_cast<int>(std::ceil(cut)) + kPad) : w;
  Canvas out(x1 - x0, h);
  for (int y = 0; y < h; ++y)
    for (int x = x0; x < x1; ++x) {
      // Positive on the side being kept. With cut = 50.5 the centre of pixel 50 lies on the cut,
      // so both halves keep it at half strength.
      float toCut = left ? cut - (x + 0.5f) : (x + 0.5f) - cut;
      float keep = std::clamp(toCut + 0.5f, 0.0f, 1.0f);
      Premul p = face.At(x, y) * keep;
      // The freshly cut edge glistens.
      float wet = std::clamp(1.0f - toCut / 3.0f, 0.0f, 1.0f) * 0.45f;
      // The white is scaled by p.a, so the highlight changes the colour but not the alpha.
      if (p.a > 0.5f) p = p * (1 - wet) + Premul{p.a, p.a, p.a, p.a} * wet;
      out.At(x - x0, y) = p;
    }
  return out;
}

FruitHalves FruitCutter::Cut(const Canvas& whole) const {
  int w = whole.width(), h = whole.height();
  std::vector<uint8_t> outside = AlphaMask(whole, 0.5f);
  for (uint8_t& v : outside) v = !v;
  std::vector<float> depth = DistanceTo(outside, w, h);
  RectI bounds = whole.OpaqueBounds(0.5f);
  if (bounds.w == 0) throw RecipeError("the whole fruit picture is empty");
  float cut = bounds.x + bounds.w / 2.0f;
  // The face's centre is the thickest point on the cut line.
  int column = std::clamp(static_cast<int>(cut), 0, w - 1);
  Vec2 center{cut, 0};
  float radius = 0;
  for (int y = 0; y < h; ++y)
    if (depth[y * w + column] > radius) radius = depth[y * w + column], center.y = y + 0.5f;
  // CrossSection divides by the radius, so it must not be 0.
  radius = std::max(radius, 1.0f);
  // Opening the silhouette by a good share of its thickness drops stems and leaves, so only
  // the body shows flesh; `depth` becomes the distance to that body's edge.
  float open = radius * 0.4f;
  std::vector<uint8_t> core(depth.size());
  // Pixels deeper than open form the core, and the body is what lies within open of it. With a
  // radius of 100, open is 40: a stem 30 pixels thick has no core pixels, and where it is farther
  // than 40 from the core its depth turns negative. Inside the core toCore is 0, which caps depth
  // at open.
  for (size_t i = 0; i < depth.size(); ++i) core[i] = depth[i] > open;
  std::vector<float> toCore = DistanceTo(core, w, h);
  for (size_t i = 0; i < depth.size(); ++i) depth[i] = std::min(depth[i], open - toCore[i]);
  Canvas face = CrossSection(whole, center, radius, depth);
  return {Half(face, cut, true), Half(face, cut, false)};
}

}  // namespace pp::artgen
