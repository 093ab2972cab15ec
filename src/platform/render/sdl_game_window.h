#pragma once
// The SDL window behind IGameWindow: the window renderer and its event queue, with text input
// and gamepads taken from the start.
#include <memory>

#include "platform/render/game_window.h"
#include "platform/render/sdl_window_events.h"
#include "platform/render/sdl_window_renderer.h"

namespace pp {

class SdlGameWindow final : public IGameWindow {
 public:
  // nullptr (logged) when there is no display or no renderer.
  static std::unique_ptr<SdlGameWindow> Create(const WindowOptions& options);

  void BeginFrame(const CameraView& camera, Color clear) override;
  void DrawSprite(const SpriteDraw& sprite) override { window_->DrawSprite(sprite); }
  void DrawText(const TextDraw& text) override { window_->DrawText(text); }
  void EndFrame() override { window_->EndFrame(); }
  TexturePtr ReadPixels() override { return window_->ReadPixels(); }
  int OutputWidth() const override { return window_->OutputWidth(); }
  int OutputHeight() const override { return window_->OutputHeight(); }

  void SetIcon(const Texture& picture) override { window_->SetIcon(picture); }
  bool fullscreen() const override { return window_->fullscreen(); }
  void SetFullscreen(bool on) override { window_->SetFullscreen(on); }
  WindowOptions Placement() const override { return window_->Placement(); }
  void Poll(InputEvents& out) override { events_.Poll(out); }

 private:
  explicit SdlGameWindow(std::unique_ptr<SdlWindowRenderer> window);

  std::unique_ptr<SdlWindowRenderer> window_;
  SdlWindowEvents events_;
};

}  // namespace pp
