/*
 * Computes the premultiplied colour a paint gives at a canvas point. A recipe is parsed once into
 * a kind, its geometry, colour stops and noise settings; after that, sampling reads only those
 * fields. For a point, the geometry gives a position t, the stops turn t into a straight-alpha
 * colour, noise shifts its brightness, and premultiplying comes last. The stop list must hold at
 * least one entry, because the lookup reads its front and back; both factory functions see to
 * that.
 */
#include "paint.h"

#include <algorithm>
#include <cmath>

namespace pp::artgen {

namespace {

float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

// Mixes in unsigned arithmetic, so negative cells and overflow wrap in a defined way. The low 24
// bits become a value from 0 to 1, both ends included.
float Hash(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float ValueNoise(float x, float y, uint32_t seed) {
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float tx = x - x0, ty = y - y0;
  // Smoothstep flattens the slope at cell borders, so neighbouring cells join without visible
  // creases: 0.25 becomes 0.0625 * 2.5 = 0.156.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  float top = Lerp(Hash(x0, y0, seed), Hash(x0 + 1, y0, seed), tx);
  float bottom = Lerp(Hash(x0, y0 + 1, seed), Hash(x0 + 1, y0 + 1, seed), tx);
  return Lerp(top, bottom, ty);
}

}  // namespace

Paint Paint::Solid(Color c) {
  Paint p;
  p.stops_ = {{0, c}};
  return p;
}

Paint Paint::FromJson(const Json& j) {
  if (!j.is_object()) return Solid(ToColor(j));
  Paint p;
  if (j.contains("linear")) {
    const Json& ends = j["linear"];
    if (!ends.is_array() || ends.size() != 2) throw RecipeError("\"linear\" needs two points");
    p.kind_ = Kind::Linear;
    p.from_ = ToVec2(ends[0]);
    p.to_ = ToVec2(ends[1]);
  } else if (j.contains("radial")) {
    p.kind_ = Kind::Radial;
    p.from_ = ToVec2(j["radial"]);
    // The lower limit keeps the division by the radius in At finite.
    p.radius_ = std::max(RequiredNumber(j, "radius"), 1e-3f);
  }
  if (p.kind_ == Kind::Solid) {
    p.stops_ = {{0, ColorOr(j, "color", {1, 1, 1, 1})}};
  } else {
    const Json& stops = Required(j, "stops");
    if (!stops.is_array() || stops.empty()) throw RecipeError("\"stops\" must be a list");
    for (const Json& s : stops) {
      if (!s.is_array() || s.size() != 2 || !s[0].is_number())
        throw RecipeError("a stop is [position, colour], got " + s.dump());
      p.stops_.push_back({s[0].get<float>(), ToColor(s[1])});
    }
    // Gradient needs ascending positions. A stable sort keeps recipe order for equal positions, so
    // two stops at 0.5 make a hard edge from the first colour to the second.
    std::stable_sort(p.stops_.begin(), p.stops_.end(),
                     [](const Stop& a, const Stop& b) { return a.t < b.t; });
  }
  if (j.contains("noise")) {
    const Json& n = j["noise"];
    p.noiseAmount_ = NumberOr(n, "amount", 0.1f);
    p.noiseScale_ = Vec2Or(n, "scale", {8, 8});
    p.noiseSeed_ = static_cast<uint32_t>(IntOr(n, "seed", 1));
    if (p.noiseScale_.x <= 0 || p.noiseScale_.y <= 0) throw RecipeError("noise scale must be > 0");
  }
  return p;
}

// Outside the stops the nearest end colour holds. Between stops at 0.2 and 0.6, t = 0.3 gives k =
// 0.25.
Color Paint::Gradient(float t) const {
  if (t <= stops_.front().t) return stops_.front().color;
  for (size_t i = 1; i < stops_.size(); ++i) {
    if (t <= stops_[i].t) {
      const Stop &a = stops_[i - 1], &b = stops_[i];
      float k = (t - a.t) / std::max(b.t - a.t, 1e-6f);
      return {Lerp(a.color.r, b.color.r, k), Lerp(a.color.g, b.color.g, k),
              Lerp(a.color.b, b.color.b, k), Lerp(a.color.a, b.color.a, k)};
    }
  }
  return stops_.back().color;
}

float Paint::Noise(Vec2 p) const {
  float x = p.x / noiseScale_.x, y = p.y / noiseScale_.y;
  float n =
      ValueNoise(x, y, noiseSeed_) * 0.65f + ValueNoise(x * 2.3f, y * 2.3f, noiseSeed_ + 7) * 0.35f;
  // The two weights sum to 1, so n stays within 0..1 and the result within plus or minus the
  // amount: n = 0.75 with amount 0.1 gives 0.05.
  return (n - 0.5f) * 2.0f * noiseAmount_;
}

Premul Paint::At(Vec2 p) const {
  float t = 0;
  if (kind_ == Kind::Linear) {
    Vec2 d = to_ - from_;
    float len2 = std::max(d.x * d.x + d.y * d.y, 1e-6f);
    // Projects the point onto the gradient line, so sideways distance has no effect: from (0, 0)
    // to (100, 0), the point (25, 40) gives 2500 / 10000 = 0.25.
    t = ((p.x - from_.x) * d.x + (p.y - from_.y) * d.y) / len2;
  } else if (kind_ == Kind::Radial) {
    t = (p - from_).Length() / radius_;
  }
  Color c = Gradient(t);
  if (noiseAmount_ != 0) {
    float n = Noise(p);
    // One offset goes to all three channels and alpha is left alone, so noise changes brightness,
    // not transparency.
    c.r = std::clamp(c.r + n, 0.0f, 1.0f);
    c.g = std::clamp(c.g + n, 0.0f, 1.0f);
    c.b = std::clamp(c.b + n, 0.0f, 1.0f);
  }
  return ToPremul(c);
}

}  // namespace pp::artgen
