#pragma once
// A drawable region of a texture with a pivot and a pixels-per-unit scale. A sprite either holds
// its texture from the start or is lazy: it knows its file and size and decodes the file the
// first time its pixels are asked for, so describing many sprites costs no decoding.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/image/texture.h"

namespace pp {

class Sprite {
 public:
  // `rect` is clamped to the texture. `pivot` is normalised over the rect: (0, 0) is its
  // lower-left corner, (0.5, 0.5) its centre.
  Sprite(TexturePtr texture, RectI rect, Vec2 pivot, float pixelsPerUnit = 100);
  // A lazy sprite covering the whole `width` x `height` picture in `file`.
  Sprite(std::filesystem::path file, int width, int height, Vec2 pivot, float pixelsPerUnit = 100);

  static std::shared_ptr<Sprite> Create(TexturePtr texture, RectI rect, Vec2 pivot);

  // The pixels; a lazy sprite decodes its file on the first call only. nullptr when the file
  // could not be decoded (logged once).
  const TexturePtr& texture() const;
  RectI rect() const { return rect_; }
  Vec2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // Size in world units.
  Vec2 size() const;

  std::string name;

 private:
  void ClampRect();

  mutable TexturePtr texture_;
  // Set while a lazy sprite has not yet read its file.
  mutable std::filesystem::path pendingFile_;
  mutable RectI rect_;
  Vec2 pivot_;
  float pixelsPerUnit_;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace pp
