#pragma once
// Cuts a whole-fruit picture into a left and a right half that show a juicy cross-section: the
// skin stays as a rim along the outline, the inside turns into shaded flesh with a core pattern
// (citrus segments, seeds, a stone ...), and the cut edge catches a wet highlight. Thin parts
// (stems, leaves) are thinner than the rim and keep their skin colours.
#include "canvas.h"
#include "recipe_json.h"

namespace pp::artgen {

struct FruitHalves {
  Canvas left, right;
};

class FruitCutter {
 public:
  // `cut`: {"flesh", "flesh_light", "pith", "rim" (share of the fruit's half thickness),
  //         "core": {"style", "color", "color2", "count", "seed"}}.
  explicit FruitCutter(const Json& cut);

  FruitHalves Cut(const Canvas& whole) const;

 private:
  Canvas CrossSection(const Canvas& whole, Vec2 center, float radius,
                      const std::vector<float>& depth) const;
  void DrawCore(Canvas& flesh, Vec2 center, float radius) const;
  static Canvas Half(const Canvas& face, float cut, bool left);

  Color flesh_, fleshLight_, pith_;
  bool hasPith_;
  float rim_;
  Json core_;
};

}  // namespace pp::artgen
