#pragma once
// Whole-canvas effects: blur, distance fields, outlines, drop shadows, stray-part removal.
#include <vector>

#include "canvas.h"

namespace pp::artgen {

// Approximately Gaussian (three box passes); `radius` in pixels, pixels beyond the edge are clear.
void Blur(Canvas& canvas, float radius);

// Exact Euclidean distance from every pixel to the nearest pixel where `feature` is set
// (0 on those pixels). `feature` holds width * height flags, rows top-down.
std::vector<float> DistanceTo(const std::vector<uint8_t>& feature, int width, int height);

// Flags of the pixels whose alpha is at least `threshold`.
std::vector<uint8_t> AlphaMask(const Canvas& canvas, float threshold);

// Puts a band of `color`, `width` pixels wide, around the opaque part of the canvas, underneath.
void Outline(Canvas& canvas, float width, Color color);

// Puts a blurred copy of the canvas' silhouette in `color`, moved by `offset`, underneath.
void DropShadow(Canvas& canvas, Vec2 offset, float blur, Color color);

// Clears everything but the largest connected opaque part and what lies within `reach` pixels
// of it (drops sparkles and specks around a glyph).
void KeepLargestPart(Canvas& canvas, float reach);

}  // namespace pp::artgen
