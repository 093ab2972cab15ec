/*
 * Stores pixels as tightly packed rows and counts changes made through SetPixel.
 */
#include "platform/image/texture.h"

#include <algorithm>

namespace pp {

// Negative sizes become 0, giving an empty buffer.
Texture::Texture(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      rgba_(static_cast<size_t>(width_) * height_ * 4, 0) {}

Color32 Texture::GetPixel(int x, int y) const {
  // Coordinates outside read the nearest edge pixel: x = -1 gives column 0.
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const uint8_t* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Texture::SetPixel(int x, int y, Color32 c) {
  // Writes outside are dropped and leave the version unchanged.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
  ++version_;
}

}  // namespace pp
