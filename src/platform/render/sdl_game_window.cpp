/*
 * Joins the SDL window renderer and its event queue into one game window, whose view is copied
 * from the renderer at the start of each frame.
 */
#include "platform/render/sdl_game_window.h"

namespace pp {

std::unique_ptr<SdlGameWindow> SdlGameWindow::Create(const WindowOptions& options) {
  auto window = SdlWindowRenderer::Create(options);
  if (!window) return nullptr;
  return std::unique_ptr<SdlGameWindow>(new SdlGameWindow(std::move(window)));
}

// The base reads `window` before it is moved, and events_ needs window_, so window_ must stay
// declared first.
SdlGameWindow::SdlGameWindow(std::unique_ptr<SdlWindowRenderer> window)
    : IGameWindow(window->OutputWidth(), window->OutputHeight()),
      window_(std::move(window)),
      events_(window_->window()) {
  events_.StartTextInput();
  events_.StartGamepads();
}

// The letterbox mapping is the inner renderer's; kept here too for ScreenToWorld.
void SdlGameWindow::BeginFrame(const CameraView& camera, Color clear) {
  window_->BeginFrame(camera, clear);
  SetView(window_->View());
}

}  // namespace pp
