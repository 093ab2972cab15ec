/*
 * Describes shapes by signed distance, negative inside and positive outside, and derives
 * soft-edged coverage from it. FromJson reads the outline into local coordinates, turning stars
 * and sectors into polygons. Distance moves a canvas point into that local frame, asks
 * LocalDistance for the formula of the shape's kind, and applies scale, grow and stroke. Bounds
 * has to enclose what Coverage can reach, because painting code visits no pixels beyond it. Place
 * moves an existing shape, for drawing many copies.
 */
#include "shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "rng.h"

namespace pp::artgen {

namespace {

float Dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}

// Alternates outer and inner corners, starting with an outer one. y points down, so the -90 puts
// the first tip straight up; with n = 5 the corners are 36 degrees apart.
std::vector<Vec2> StarPoints(int n, float outer, float inner, float startDeg) {
  std::vector<Vec2> pts;
  for (int i = 0; i < n * 2; ++i) {
    float a = (startDeg - 90.0f) * kDegToRad + std::numbers::pi_v<float> * i / n;
    float r = i % 2 == 0 ? outer : inner;
    pts.emplace_back(r * std::cos(a), r * std::sin(a));
  }
  return pts;
}

// Angles are degrees clockwise from straight up, as a clock face reads.
std::vector<Vec2> SectorPoints(float r, float inner, float fromDeg, float toDeg) {
  std::vector<Vec2> pts;
  int steps = std::max(4, static_cast<int>(std::abs(toDeg - fromDeg) / 4));
  auto arc = [&](float radius, bool forward) {
    for (int i = 0; i <= steps; ++i) {
      float t = forward ? static_cast<float>(i) / steps : 1.0f - static_cast<float>(i) / steps;
      float a = (fromDeg + (toDeg - fromDeg) * t - 90.0f) * kDegToRad;
      pts.emplace_back(radius * std::cos(a), radius * std::sin(a));
    }
  };
  // The inner arc runs backwards, so the outline stays one loop; without an inner radius the
  // centre point closes it into a pie slice.
  arc(r, true);
  if (inner > 0)
    arc(inner, false);
  else
    pts.emplace_back(0, 0);
  return pts;
}

// The nearest edge gives the size and an even-odd count of crossed edges gives the sign. v must
// not be empty, which the checks in FromJson ensure. Distances stay squared until the end, so one
// square root is enough.
float PolygonDistance(const std::vector<Vec2>& v, Vec2 p) {
  float d = Dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    Vec2 e = v[j] - v[i], w = p - v[i];
    float t = std::clamp(Dot(w, e) / std::max(Dot(e, e), 1e-9f), 0.0f, 1.0f);
    Vec2 b = w - e * t;
    d = std::min(d, Dot(b, b));
    // An edge includes one end's height and excludes the other's, so a corner shared by two edges
    // is not counted twice.
    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

}  // namespace

Shape Shape::FromJson(const Json& j) {
  Shape s;
  std::string type = RequiredString(j, "type");
  s.center_ = Vec2Or(j, "center", {0, 0});
  s.rotation_ = NumberOr(j, "rotate", 0);
  s.scale_ = NumberOr(j, "scale", 1);
  s.stroke_ = NumberOr(j, "stroke", 0);
  s.grow_ = NumberOr(j, "grow", 0);
  if (type == "circle") {
    s.kind_ = Kind::Circle;
    s.size_ = {RequiredNumber(j, "r"), 0};
  } else if (type == "ring") {
    s.kind_ = Kind::Ring;
    s.size_ = {RequiredNumber(j, "r"), RequiredNumber(j, "inner")};
  } else if (type == "ellipse") {
    s.kind_ = Kind::Ellipse;
    s.size_ = {RequiredNumber(j, "rx"), RequiredNumber(j, "ry")};
  } else if (type == "rect") {
    s.kind_ = Kind::Rect;
    s.size_ = {RequiredNumber(j, "w") / 2, RequiredNumber(j, "h") / 2};
    // The corner radius is limited to the shorter half side: a 40 x 20 box with radius 15 gets 10.
    s.radius_ = std::min({NumberOr(j, "radius", 0), s.size_.x, s.size_.y});
  } else if (type == "capsule") {
    s.kind_ = Kind::Capsule;
    s.from_ = ToVec2(Required(j, "from"));
    s.to_ = ToVec2(Required(j, "to"));
    s.radius_ = RequiredNumber(j, "r");
  } else if (type == "polygon") {
    s.kind_ = Kind::Polygon;
    const Json& pts = Required(j, "points");
    if (!pts.is_array() || pts.size() < 3) throw RecipeError("a polygon needs 3 or more points");
    for (const Json& p : pts) s.points_.push_back(ToVec2(p));
  } else if (type == "star") {
    s.kind_ = Kind::Polygon;
    int n = IntOr(j, "points", 5);
    if (n < 2) throw RecipeError("a star needs 2 or more points");
    float r = RequiredNumber(j, "r");
    s.points_ = StarPoints(n, r, NumberOr(j, "inner", r * 0.45f), NumberOr(j, "start", 0));
  } else if (type == "sector") {
    s.kind_ = Kind::Polygon;
    s.points_ = SectorPoints(RequiredNumber(j, "r"), NumberOr(j, "inner", 0),
                             RequiredNumber(j, "from"), RequiredNumber(j, "to"));
  } else if (type == "blob") {
    s.kind_ = Kind::Blob;
    s.size_ = {RequiredNumber(j, "r"), NumberOr(j, "inner", 0)};
    float amount = NumberOr(j, "wobble", 0.15f);
    int lobes = std::clamp(IntOr(j, "lobes", 6), 1, 32);
    Rng rng(static_cast<uint64_t>(IntOr(j, "seed", 1)));
    for (int k = 0; k < lobes; ++k) {
      // wobble_ holds amplitude and phase in pairs. Later lobes are weaker: the divisor is 1 for k
      // = 0 and 2.75 for k = 5.
      float amp = amount * rng.Range(0.4f, 1.0f) / (1.0f + 0.35f * k);
      s.wobble_.push_back(amp);
      s.wobble_.push_back(rng.Range(0, 2 * std::numbers::pi_v<float>));
    }
  } else {
    throw RecipeError("unknown shape type \"" + type + "\"");
  }
  return s;
}

// Whole-number frequencies make the radius agree at -pi and pi, so the outline closes. They start
// at 2 for the outer edge and 3 for the hole, so the two curves differ.
float Shape::BlobRadius(float angle, bool inner) const {
  float f = 1.0f;
  int base = inner ? 3 : 2;
  for (size_t k = 0; k * 2 < wobble_.size(); ++k)
    f += wobble_[k * 2] * std::sin((base + static_cast<float>(k)) * angle + wobble_[k * 2 + 1]);
  return (inner ? size_.y : size_.x) * f;
}

float Shape::LocalDistance(Vec2 q) const {
  switch (kind_) {
    case Kind::Circle:
      return q.Length() - size_.x;
    case Kind::Ring:
      // The distance from the middle of the band less half its width: radii 10 and 6 give -1 for a
      // point at 9.
      return std::abs(q.Length() - (size_.x + size_.y) / 2) - (size_.x - size_.y) / 2;
    case Kind::Ellipse: {
      Vec2 a{q.x / size_.x, q.y / size_.y};
      Vec2 b{q.x / (size_.x * size_.x), q.y / (size_.y * size_.y)};
      float k0 = a.Length(), k1 = b.Length();
      // An estimate that is zero on the outline but not exact everywhere. At the centre k1 becomes
      // 0, so the shorter radius stands in.
      return k1 < 1e-6f ? -std::min(size_.x, size_.y) : k0 * (k0 - 1.0f) / k1;
    }
    case Kind::Rect: {
      Vec2 d{std::abs(q.x) - size_.x + radius_, std::abs(q.y) - size_.y + radius_};
      Vec2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
      return outside.Length() + std::min(std::max(d.x, d.y), 0.0f) - radius_;
    }
    case Kind::Capsule: {
      Vec2 pa = q - from_, ba = to_ - from_;
      float h = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-9f), 0.0f, 1.0f);
      return (pa - ba * h).Length() - radius_;
    }
    case Kind::Polygon:
      return PolygonDistance(points_, q);
    case Kind::Blob: {
      float r = q.Length(), angle = std::atan2(q.y, q.x);
      // The gap along the ray overstates the true distance where the wavy edge slants, so it is
      // reduced.
      float outer = (r - BlobRadius(angle, false)) * 0.85f;
      if (size_.y <= 0) return outer;
      return std::max(outer, (BlobRadius(angle, true) - r) * 0.85f);
    }
  }
  return 1e9f;
}

float Shape::Distance(Vec2 p) const {
  Vec2 d = p - center_;
  float a = rotation_ * kDegToRad, c = std::cos(a), s = std::sin(a);
  // Screen y points down, so a counter-clockwise turn on screen is clockwise in these axes.
  Vec2 q{(d.x * c - d.y * s) / scale_, (d.x * s + d.y * c) / scale_};
  // The distance returns to canvas pixels before growing, so grow_ and stroke_ are in pixels. A
  // stroke of 4 on a circle of radius 10 covers radii 8 to 12.
  float dist = LocalDistance(q) * scale_ - grow_;
  return stroke_ > 0 ? std::abs(dist) - stroke_ / 2 : dist;
}

// The edge fades over one pixel: coverage is 1 at distance -0.5, one half on the outline and 0 at
// 0.5.
float Shape::Coverage(Vec2 p) const {
  return std::clamp(0.5f - Distance(p), 0.0f, 1.0f);
}

// Gives a radius around the local origin that holds the whole outline, so Bounds need not consider
// the rotation. For a blob, the sum of the amplitudes is the most the sines can add.
float Shape::LocalExtent() const {
  switch (kind_) {
    case Kind::Circle:
    case Kind::Ring:
      return size_.x;
    case Kind::Ellipse:
      return std::max(size_.x, size_.y);
    case Kind::Rect:
      return size_.Length();
    case Kind::Capsule:
      return std::max(from_.Length(), to_.Length()) + radius_;
    case Kind::Polygon: {
      float m = 0;
      for (Vec2 p : points_) m = std::max(m, p.Length());
      return m;
    }
    case Kind::Blob: {
      float f = 1;
      for (size_t k = 0; k * 2 < wobble_.size(); ++k) f += std::abs(wobble_[k * 2]);
      return size_.x * f;
    }
  }
  return 0;
}

RectF Shape::Bounds() const {
  // grow_ and stroke_ are already in pixels and are not scaled again; the extra 2 leaves room for
  // the soft edge.
  float e = LocalExtent() * scale_ + grow_ + stroke_ + 2.0f;
  return {center_.x - e, center_.y - e, e * 2, e * 2};
}

// Turns and scales the shape's own centre offset about the origin, then moves it to center. With
// an offset of (10, 0), 90 degrees and scale 2 it ends 20 pixels above center. grow_ and stroke_
// need their own scaling because Distance applies them after scale_.
void Shape::Place(Vec2 center, float degrees, float scale) {
  float a = -degrees * kDegToRad, c = std::cos(a), s = std::sin(a);
  center_ = center + Vec2{center_.x * c - center_.y * s, center_.x * s + center_.y * c} * scale;
  rotation_ += degrees;
  scale_ *= scale;
  grow_ *= scale;
  stroke_ *= scale;
}

}  // namespace pp::artgen
