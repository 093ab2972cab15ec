/*
 * Holds a picture as premultiplied colour and offers sampling, layering, cropping and conversion
 * to and from bytes. Blending works on premultiplied values, so clear pixels add no colour at
 * edges; straight colour appears only at the byte conversions.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace pp::artgen {

Premul ToPremul(Color c) {
  return {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

Color ToStraight(Premul p) {
  // Nearly clear pixels have no usable colour, and dividing by zero alpha is avoided.
  if (p.a <= 1e-6f) return {0, 0, 0, 0};
  return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

Canvas::Canvas(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_) {}

Premul Canvas::Sample(float x, float y) const {
  // Pixel centres sit at half units: (0.5, 0.5) gives pixel (0, 0) exactly, while x = 1 mixes
  // columns 0 and 1 equally.
  float fx = x - 0.5f, fy = y - 0.5f;
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  float tx = fx - x0, ty = fy - y0;
  auto at = [&](int px, int py) { return Contains(px, py) ? At(px, py) : Premul{}; };
  Premul top = at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx;
  Premul bottom = at(x0, y0 + 1) * (1 - tx) + at(x0 + 1, y0 + 1) * tx;
  return top * (1 - ty) + bottom * ty;
}

void Canvas::DrawOver(const Canvas& src, int dx, int dy, float opacity) {
  // Clips to both canvases: with dx = -3, drawing starts at column 0 and reads source column 3.
  int x0 = std::max(0, dx), y0 = std::max(0, dy);
  int x1 = std::min(width_, dx + src.width_), y1 = std::min(height_, dy + src.height_);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) At(x, y) = (src.At(x - dx, y - dy) * opacity).Over(At(x, y));
}

void Canvas::PutOver(const Canvas& below) {
  // Pixels pair up by index, so the pictures line up only when their widths match.
  for (size_t i = 0; i < pixels_.size() && i < below.pixels_.size(); ++i)
    pixels_[i] = pixels_[i].Over(below.pixels_[i]);
}

Canvas Canvas::Crop(RectI r) const {
  Canvas out(r.w, r.h);
  for (int y = 0; y < r.h; ++y)
    for (int x = 0; x < r.w; ++x)
      if (Contains(r.x + x, r.y + y)) out.At(x, y) = At(r.x + x, r.y + y);
  return out;
}

RectI Canvas::OpaqueBounds(float minAlpha) const {
  int x0 = width_, y0 = height_, x1 = -1, y1 = -1;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      if (At(x, y).a > minAlpha) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  if (x1 < 0) return {};
  // The found edges are inclusive, hence the + 1: columns 2 to 5 are 4 wide.
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

static uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

std::vector<uint8_t> Canvas::ToRgba8() const {
  std::vector<uint8_t> out(pixels_.size() * 4);
  for (size_t i = 0; i < pixels_.size(); ++i) {
    Color c = ToStraight(pixels_[i]);
    out[i * 4 + 0] = ToByte(c.r);
    out[i * 4 + 1] = ToByte(c.g);
    out[i * 4 + 2] = ToByte(c.b);
    out[i * 4 + 3] = ToByte(c.a);
  }
  return out;
}

Canvas Canvas::FromRgba8(const uint8_t* rgba, int width, int height, int pitch) {
  Canvas out(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The pitch is in bytes and may exceed width * 4 when rows are padded.
      const uint8_t* p = rgba + static_cast<size_t>(y) * pitch + x * 4;
      out.At(x, y) = ToPremul({p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f});
    }
  return out;
}

}  // namespace pp::artgen
