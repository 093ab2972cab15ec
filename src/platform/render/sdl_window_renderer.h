#pragma once
// The game window: an accelerated renderer with vsync (the software renderer when there is
// none), resizable and HiDPI-aware. Frames are drawn into a target texture and copied to the
// window, so the last finished frame can still be read back after it was presented.
#include <memory>
#include <string>

#include "platform/render/sdl_renderer_core.h"

namespace pp {

struct WindowOptions {
  std::string title = "Pulp Parade";
  int width = 450, height = 800;  // in screen points
  bool vsync = true;
  FontFiles fonts;
};

class SdlWindowRenderer final : public SdlRendererCore {
 public:
  // nullptr (logged) when there is no display or no renderer.
  static std::unique_ptr<SdlWindowRenderer> Create(const WindowOptions& options = {});
  ~SdlWindowRenderer() override;

  void BeginFrame(const CameraView& camera, Color clear) override;
  void EndFrame() override;
  TexturePtr ReadPixels() override;

  SDL_Window* window() const { return window_; }

 private:
  SdlWindowRenderer(SDL_Window* window, SDL_Renderer* renderer, int width, int height,
                    const FontFiles& fonts);
  // Matches the frame texture to the output size; false when targets are unavailable.
  bool PrepareFrameTexture(int width, int height);

  SDL_Window* window_;
  SdlTextureHandle frame_;
  int frameWidth_ = 0, frameHeight_ = 0;
  bool noFrameTexture_ = false;  // the renderer refused one; frames go straight to the window
  bool finished_ = false;
};

}  // namespace pp
