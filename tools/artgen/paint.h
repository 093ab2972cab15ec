#pragma once
// What fills a shape: a colour, a linear or radial gradient (colour stops), optionally
// modulated by smooth value noise for grain and texture. Positions are canvas pixels.
#include <vector>

#include "canvas.h"
#include "recipe_json.h"

namespace pp::artgen {

class Paint {
 public:
  // A colour value, or {"linear": [[x0, y0], [x1, y1]] | "radial": [cx, cy], "radius": r,
  // "stops": [[t, colour], ...], "noise": {"amount", "scale": [sx, sy], "seed"}}.
  static Paint FromJson(const Json& j);
  static Paint Solid(Color c);

  Premul At(Vec2 p) const;

 private:
  enum class Kind { Solid, Linear, Radial };
  struct Stop {
    float t;
    Color color;
  };

  Color Gradient(float t) const;
  float Noise(Vec2 p) const;

  Kind kind_ = Kind::Solid;
  std::vector<Stop> stops_;
  Vec2 from_, to_;
  float radius_ = 1;
  float noiseAmount_ = 0;
  Vec2 noiseScale_{8, 8};
  uint32_t noiseSeed_ = 1;
};

}  // namespace pp::artgen
