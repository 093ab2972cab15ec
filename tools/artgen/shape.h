#pragma once
// An outline for filling, as a signed distance in pixels (negative inside) so every edge is
// anti-aliased by the same rule. Kinds: circle, ellipse, rect (rounded), ring, capsule, polygon,
// star, sector and blob (a wobbly circle or ring, for splats, clouds and glaze).
#include <vector>

#include "platform/core/math.h"
#include "recipe_json.h"

namespace pp::artgen {

class Shape {
 public:
  static Shape FromJson(const Json& j);

  float Distance(Vec2 p) const;
  // 0..1 share of the pixel at p that the shape covers.
  float Coverage(Vec2 p) const;
  // Conservative box in canvas pixels, anti-aliased edge included.
  RectF Bounds() const;
  // Moves the shape's local origin to `center`, turning it `degrees` counter-clockwise on screen
  // and scaling it by `scale` on top of what the recipe set.
  void Place(Vec2 center, float degrees, float scale);

 private:
  enum class Kind { Circle, Ellipse, Rect, Ring, Capsule, Polygon, Blob };

  float LocalDistance(Vec2 q) const;
  float BlobRadius(float angle, bool inner) const;
  float LocalExtent() const;

  Kind kind_ = Kind::Circle;
  Vec2 center_;
  float rotation_ = 0;  // degrees, counter-clockwise on screen
  float scale_ = 1;
  float stroke_ = 0;  // > 0: only a band this wide along the outline
  float grow_ = 0;    // pushes the outline outwards (rounds polygon corners)
  Vec2 size_;         // circle/ring: (r, inner); ellipse: radii; rect: half sizes
  float radius_ = 0;  // rect corners, capsule thickness
  Vec2 from_, to_;    // capsule end points
  std::vector<Vec2> points_;
  std::vector<float> wobble_;  // blob: amplitude and phase per harmonic, pairs
};

}  // namespace pp::artgen
