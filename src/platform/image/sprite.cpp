/*
 * Ties a rectangle to texture pixels, either at construction or when texture() first decodes the
 * pending file. A non-empty pendingFile_ marks the undecoded state; until then the rectangle is
 * the declared size.
 */
#include "platform/image/sprite.h"

#include <string>
#include <utility>

#include "platform/image/image_codec.h"
#include "platform/image/image_transform.h"
#include "platform/log/log.h"

namespace pp {

Sprite::Sprite(TexturePtr texture, RectI rect, Vec2 pivot, float pixelsPerUnit)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit) {
  // The name is set before ClampRect, which uses it in its log line.
  if (texture_) name = texture_->name;
  ClampRect();
}

// Members initialise in declaration order: `name` precedes pendingFile_, so the stem is read
// before the path is moved away.
Sprite::Sprite(std::filesystem::path file, int width, int height, Vec2 pivot, float pixelsPerUnit)
    : name(file.stem().string()),
      pendingFile_(std::move(file)),
      rect_{0, 0, width, height},
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit) {}

std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture, RectI rect, Vec2 pivot) {
  return std::make_shared<Sprite>(std::move(texture), rect, pivot);
}

const TexturePtr& Sprite::texture() const {
  if (!pendingFile_.empty()) {
    texture_ = DecodeImageFile(pendingFile_);
    if (texture_ && (texture_->width() != rect_.w || texture_->height() != rect_.h)) {
      Log("sprite " + name + ": " + pendingFile_.string() + " is " +
          std::to_string(texture_->width()) + "x" + std::to_string(texture_->height()) +
          ", not the declared " + std::to_string(rect_.w) + "x" + std::to_string(rect_.h));
      // The file's real size wins, so rect() and size() can change after the first texture() call.
      rect_ = {0, 0, texture_->width(), texture_->height()};
    }
    // Cleared after a failure too, so a bad file is not decoded again.
    pendingFile_.clear();
  }
  return texture_;
}

Vec2 Sprite::size() const {
  return {static_cast<float>(rect_.w) / pixelsPerUnit_,
          static_cast<float>(rect_.h) / pixelsPerUnit_};
}

void Sprite::ClampRect() {
  if (!texture_) return;
  const RectI clamped = ClampToTexture(rect_, *texture_);
  if (clamped != rect_) {
    Log("sprite " + name + ": rect clamped to the " + std::to_string(texture_->width()) + "x" +
        std::to_string(texture_->height()) + " texture");
    rect_ = clamped;
  }
}

}  // namespace pp
