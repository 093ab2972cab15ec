#pragma once
// Placing pictures (glyphs, sub-layers) on a canvas: affine resampling with area filtering when
// shrinking, fitting into a box, and colour remapping.
#include <vector>

#include "canvas.h"
#include "recipe_json.h"

namespace pp::artgen {

// Draws `src` with its centre at `center`, scaled by `scale`, turned `degrees` counter-clockwise.
void DrawTransformed(Canvas& dst, const Canvas& src, Vec2 center, float scale, float degrees,
                     float opacity);

// `src` turned by `degrees` and trimmed to its visible pixels.
Canvas RotatedAndTrimmed(const Canvas& src, float degrees);

// Draws `src` as large as fits inside `box` keeping its aspect, centred in the box.
void DrawFitted(Canvas& dst, const Canvas& src, RectF box, float opacity);

// Remaps colours in place. `map` (may be empty) replaces each pixel's colour by the colour at
// its luminance along [[t, colour], ...] stops; then saturation and brightness scale the result.
struct ColorAdjust {
  std::vector<std::pair<float, Color>> map;
  float saturation = 1;
  float brightness = 1;
  static ColorAdjust FromJson(const Json& j);
  bool IsIdentity() const { return map.empty() && saturation == 1 && brightness == 1; }
};
void AdjustColors(Canvas& canvas, const ColorAdjust& adjust);

}  // namespace pp::artgen
