/*
 * Renders frames with SDL's software renderer into an RGBA surface held in memory. Create builds
 * the surface and the renderer over it, BeginFrame and EndFrame bracket the shared drawing code of
 * the base class, and ReadPixels copies the surface out only between an EndFrame and the next
 * BeginFrame.
 */
#include "platform/render/offscreen_renderer.h"

#include <string>

#include "platform/log/log.h"

namespace pp {

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(int width, int height,
                                                             const FontFiles& fonts) {
  SdlSurfaceHandle surface(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr;
  if (!renderer) {
    Log("render: cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
        " offscreen target: " + SDL_GetError());
    return nullptr;
  }
  return std::unique_ptr<OffscreenRenderer>(
      new OffscreenRenderer(std::move(surface), renderer, fonts));
}

OffscreenRenderer::OffscreenRenderer(SdlSurfaceHandle surface, SDL_Renderer* renderer,
                                     const FontFiles& fonts)
    : SdlRendererCore(renderer, surface->w, surface->h, fonts), surface_(std::move(surface)) {}

// The surface member is destroyed before the base class destructor runs, so the renderer drawing
// into it has to go first, here.
OffscreenRenderer::~OffscreenRenderer() {
  ShutDown();
}

void OffscreenRenderer::BeginFrame(const CameraView& camera, Color clear) {
  finished_ = false;
  BeginTarget(camera, clear, surface_->w, surface_->h);
}

void OffscreenRenderer::EndFrame() {
  // SDL may queue draw commands, so they are flushed into the surface before the frame counts as
  // finished.
  SDL_RenderFlush(sdl());
  finished_ = true;
  FinishFrame();
}

TexturePtr OffscreenRenderer::ReadPixels() {
  return finished_ ? ReadTarget() : nullptr;
}

}  // namespace pp
