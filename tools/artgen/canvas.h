#pragma once
// A float RGBA drawing surface with premultiplied alpha, rows top-down. Premultiplied storage
// makes compositing, blurring and resampling correct at soft edges.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace pp::artgen {

struct Premul {
  float r = 0, g = 0, b = 0, a = 0;
  Premul operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  Premul operator+(Premul o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  // `this` drawn over `dst`.
  Premul Over(Premul dst) const { return *this + dst * (1.0f - a); }
};

Premul ToPremul(Color c);
// Straight colour of a premultiplied pixel; transparent pixels give transparent black.
Color ToStraight(Premul p);

class Canvas {
 public:
  Canvas() = default;
  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  Premul& At(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  const Premul& At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  std::vector<Premul>& pixels() { return pixels_; }
  const std::vector<Premul>& pixels() const { return pixels_; }

  // Bilinear sample at a point in pixel space (pixel i covers [i, i + 1)); outside is clear.
  Premul Sample(float x, float y) const;
  // Composites `src` over this canvas with its top-left corner at (dx, dy).
  void DrawOver(const Canvas& src, int dx, int dy, float opacity = 1.0f);
  // Places this canvas over `below` (same size) and keeps the result here.
  void PutOver(const Canvas& below);
  Canvas Crop(RectI r) const;
  // Smallest rectangle holding every pixel with alpha above `minAlpha`; empty when none.
  RectI OpaqueBounds(float minAlpha = 1.0f / 255.0f) const;
  // Straight-alpha 8-bit RGBA, rows top-down, as PNG files store them.
  std::vector<uint8_t> ToRgba8() const;
  static Canvas FromRgba8(const uint8_t* rgba, int width, int height, int pitch);

 private:
  int width_ = 0, height_ = 0;
  std::vector<Premul> pixels_;
};

}  // namespace pp::artgen
