#pragma once
// The drawing seam between the engine and a backend. A frame is BeginFrame, any number of draws
// in back-to-front order, then EndFrame.
#include "platform/core/math.h"
#include "platform/image/texture.h"
#include "platform/render/render_types.h"
#include "platform/render/view_transform.h"

namespace pp {

class IRenderer {
 public:
  virtual ~IRenderer() = default;

  virtual void BeginFrame(const CameraView& camera, Color clear) = 0;
  virtual void DrawSprite(const SpriteDraw& sprite) = 0;
  virtual void DrawText(const TextDraw& text) = 0;
  // Presents the frame (window) or finishes it (offscreen).
  virtual void EndFrame() = 0;
  // A copy of the last finished frame, lower-left origin; nullptr when there is none.
  virtual TexturePtr ReadPixels() = 0;
  virtual int OutputWidth() const = 0;
  virtual int OutputHeight() const = 0;

  // The mapping of the last BeginFrame (before the first one: the default camera over the
  // current output).
  const ViewTransform& View() const { return view_; }
  // An output pixel (y down) to the world point under it, through the letterbox.
  Vec2 ScreenToWorld(Vec2 pixel) const { return view_.ScreenToWorld(pixel); }

 protected:
  explicit IRenderer(int outputWidth, int outputHeight)
      : view_(CameraView{}, outputWidth, outputHeight) {}
  void SetView(const ViewTransform& view) { view_ = view; }

 private:
  ViewTransform view_;
};

}  // namespace pp
