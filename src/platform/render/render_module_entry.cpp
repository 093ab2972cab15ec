// The drawing module's entry point (see render_module.h).
#include "platform/render/offscreen_renderer.h"
#include "platform/render/render_module.h"
#include "platform/render/sdl_game_window.h"

namespace {

pp::IRenderer* OpenOffscreen(int width, int height) {
  // release hands ownership across the plain function table; the host wraps the pointer again, and
  // null stays null.
  return pp::OffscreenRenderer::Create(width, height).release();
}

pp::IGameWindow* OpenWindow(const pp::WindowOptions& options) {
  return pp::SdlGameWindow::Create(options).release();
}

const pp::RenderModuleApi kApi{&OpenOffscreen, &OpenWindow};

}  // namespace

extern "C" __attribute__((visibility("default"))) const pp::RenderModuleApi* pp_open_render_module(
    const pp::ModuleLog* log) {
  // Set before the table is handed out, so the openers' log lines already reach the host.
  if (log) pp::UseHostLog(*log);
  return &kApi;
}
