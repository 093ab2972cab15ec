#pragma once
// A CPU-side RGBA8 image. Pixel (0, 0) is the lower-left corner, as game code addresses it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace pp {

enum class FilterMode { Point, Bilinear };

class Texture {
 public:
  Texture(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  Color32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 c);
  // Rows stored bottom row first, 4 bytes per pixel.
  const std::vector<uint8_t>& rgba() const { return rgba_; }
  std::vector<uint8_t>& MutableRgba() {
    ++version_;
    return rgba_;
  }

  FilterMode filter = FilterMode::Bilinear;
  std::string name;

  // Grows on every change so GPU copies know when to re-upload.
  uint64_t version() const { return version_; }
  void Apply() { ++version_; }

 private:
  int width_, height_;
  std::vector<uint8_t> rgba_;
  uint64_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace pp
