/*
 * Prefers the pixels the screen's renderer already holds, and draws the scene again into a
 * temporary renderer only when those cannot be had.
 */
#include "platform/components/screen_capture.h"

#include "platform/components/render_system.h"
#include "platform/log/log.h"

namespace pp {

TexturePtr CaptureScreen() {
  RenderSystem* render = RenderSystem::Current();
  if (!render) {
    Log("Screen capture: no render system");
    return nullptr;
  }
  // This size serves only when there is no screen renderer; one that returns no pixels still
  // supplies its output size.
  int width = 450, height = 800;
  if (IRenderer* screen = render->renderer()) {
    if (TexturePtr drawn = screen->ReadPixels()) return drawn;
    width = screen->OutputWidth();
    height = screen->OutputHeight();
  }
  auto offscreen = render->MakeOffscreen(width, height);
  if (!offscreen) {
    Log("Screen capture: no offscreen renderer to draw into");
    return nullptr;
  }
  render->DrawFrame(*offscreen);
  return offscreen->ReadPixels();
}

}  // namespace pp
