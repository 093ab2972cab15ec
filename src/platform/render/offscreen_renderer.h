#pragma once
// Draws into memory with SDL's software renderer: no display and no video subsystem needed, and
// the same draws give the same pixels on every run and machine. For golden images and the
// headless driver's screenshots.
#include <memory>

#include "platform/render/sdl_renderer_core.h"

namespace pp {

class OffscreenRenderer final : public SdlRendererCore {
 public:
  // nullptr (logged) when the target cannot be made.
  static std::unique_ptr<OffscreenRenderer> Create(int width, int height,
                                                   const FontFiles& fonts = {});
  ~OffscreenRenderer() override;

  void BeginFrame(const CameraView& camera, Color clear) override;
  void EndFrame() override;
  TexturePtr ReadPixels() override;

 private:
  OffscreenRenderer(SdlSurfaceHandle surface, SDL_Renderer* renderer, const FontFiles& fonts);

  SdlSurfaceHandle surface_;
  bool finished_ = false;  // a frame has ended and is held in `surface_`
};

}  // namespace pp
