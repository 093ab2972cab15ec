#pragma once
// Draws nothing; keeps the camera mapping so pointer positions still map to the world. Used by
// the headless loop.
#include "platform/render/renderer.h"

namespace pp {

class NullRenderer final : public IRenderer {
 public:
  NullRenderer(int width = 450, int height = 800)
      : IRenderer(width, height), width_(width), height_(height) {}

  void BeginFrame(const CameraView& camera, Color) override {
    SetView(ViewTransform(camera, width_, height_));
  }
  void DrawSprite(const SpriteDraw&) override {}
  void DrawText(const TextDraw&) override {}
  void EndFrame() override {}
  TexturePtr ReadPixels() override { return nullptr; }
  int OutputWidth() const override { return width_; }
  int OutputHeight() const override { return height_; }

 private:
  int width_, height_;
};

}  // namespace pp
