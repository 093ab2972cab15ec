#pragma once
// Maps world units to output pixels for one camera: the design area is scaled uniformly to fit
// the output and centred, leaving bars on the two sides that do not fit. Pixel y points down and
// (0, 0) is the top-left corner of the output.
#include "platform/core/math.h"
#include "platform/render/render_types.h"

namespace pp {

class ViewTransform {
 public:
  ViewTransform(const CameraView& camera, int outputWidth, int outputHeight);

  float PixelsPerUnit() const { return scale_; }
  Vec2 WorldToScreen(Vec2 world) const;
  Vec2 ScreenToWorld(Vec2 pixel) const;
  // The design area in output pixels (whole pixels, top-left origin); outside it are the bars.
  RectI Viewport() const { return viewport_; }
  // The design area in world units (x, y is its lower-left corner).
  RectF VisibleWorld() const;

 private:
  CameraView camera_;
  float scale_ = 1;
  RectI viewport_;
};

}  // namespace pp
