/*
 * Fits the camera's area into the output once, in the constructor; the conversions then share that
 * scale and viewport.
 */
#include "platform/render/view_transform.h"

#include <algorithm>
#include <cmath>

namespace pp {

ViewTransform::ViewTransform(const CameraView& camera, int outputWidth, int outputHeight)
    : camera_(camera) {
  // The floors keep a zero-sized camera from dividing by zero.
  const float worldH = std::max(2 * camera.halfHeight, 1e-6f);
  const float worldW = std::max(worldH * camera.aspect, 1e-6f);
  // The tighter side decides: 5x10 units in 450x800 pixels give min(90, 80) = 80, and so a
  // viewport of {25, 0, 400, 800}.
  scale_ = std::min(outputWidth / worldW, outputHeight / worldH);
  const int w = std::clamp(static_cast<int>(std::lround(worldW * scale_)), 0, outputWidth);
  const int h = std::clamp(static_cast<int>(std::lround(worldH * scale_)), 0, outputHeight);
  viewport_ = {(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
}

Vec2 ViewTransform::WorldToScreen(Vec2 world) const {
  const Vec2 d = world - camera_.center;
  // World y points up, so it is subtracted.
  return {viewport_.x + viewport_.w * 0.5f + d.x * scale_,
          viewport_.y + viewport_.h * 0.5f - d.y * scale_};
}

Vec2 ViewTransform::ScreenToWorld(Vec2 pixel) const {
  // Inverts WorldToScreen, and needs a scale above zero.
  return {camera_.center.x + (pixel.x - viewport_.x - viewport_.w * 0.5f) / scale_,
          camera_.center.y - (pixel.y - viewport_.y - viewport_.h * 0.5f) / scale_};
}

RectF ViewTransform::VisibleWorld() const {
  const float halfW = camera_.halfHeight * camera_.aspect;
  return {camera_.center.x - halfW, camera_.center.y - camera_.halfHeight, 2 * halfW,
          2 * camera_.halfHeight};
}

}  // namespace pp
