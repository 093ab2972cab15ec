#pragma once
// The game window: an accelerated renderer with vsync (the software renderer when there is
// none), resizable and HiDPI-aware. Frames are drawn into a target texture and copied to the
// window, so the last finished frame can still be read back after it was presented.
#include <memory>

#include "platform/render/sdl_renderer_core.h"
#include "platform/render/window_options.h"

namespace pp {

class SdlWindowRenderer final : public SdlRendererCore {
 public:
  // nullptr (logged) when there is no display or no renderer.
  static std::unique_ptr<SdlWindowRenderer> Create(const WindowOptions& options = {});
  ~SdlWindowRenderer() override;

  void BeginFrame(const CameraView& camera, Color clear) override;
  void EndFrame() override;
  TexturePtr ReadPixels() override;

  SDL_Window* window() const { return window_; }

  // The window's picture in the task bar and title bar.
  void SetIcon(const Texture& picture);
  bool fullscreen() const;
  void SetFullscreen(bool on);
  // Size and position of the window when not fullscreen, in screen points.
  WindowOptions Placement() const;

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
  WindowOptions windowed_;  // the placement kept while fullscreen
};

}  // namespace pp
