#include "app/window_loop.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/engine_host.h"
#include "app/focus_pause.h"
#include "app/window_input.h"
#include "app/window_placement.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/image/image_codec.h"
#include "platform/log/log.h"
#include "platform/render/sdl_window_events.h"
#include "platform/render/sdl_window_renderer.h"
#include "platform/time/time.h"

namespace pp {

namespace {

void ApplyIcon(SdlWindowRenderer& window, const EngineHost& host) {
  const std::filesystem::path file = host.options().artDir / "sprites" / "app_icon_128.png";
  if (TexturePtr icon = DecodeImageFile(file))
    window.SetIcon(*icon);
  else
    Log("window: no icon at " + file.string());
}

}  // namespace

std::unique_ptr<SdlWindowRenderer> OpenGameWindow(const std::filesystem::path& dataDir) {
  auto window = SdlWindowRenderer::Create(LoadWindowPlacement(dataDir / "window.json", {}));
  if (!window) {
    const char* display = std::getenv("DISPLAY");
    Log(std::string("no window could be opened on the display") +
        (display ? std::string(" ") + display : std::string()) +
        "; run with --headless to play without one");
  }
  return window;
}

int RunWindowLoop(EngineHost& host, SdlWindowRenderer& window, long maxFrames) {
  const std::filesystem::path placementFile = host.options().dataDir / "window.json";
  SdlWindowRenderer* renderer = &window;
  ApplyIcon(*renderer, host);
  SdlWindowEvents events(renderer->window());
  events.StartTextInput();
  events.StartGamepads();
  host.SetRenderer(renderer);
  Device::SetScreenSize(renderer->OutputWidth(), renderer->OutputHeight());
  InputEvents ev;
  Uint64 last = SDL_GetPerformanceCounter();
  FocusPause focus(host.world());
  for (long frame = 0; maxFrames < 0 || frame < maxFrames; ++frame) {
    ev.BeginFrame();
    events.Poll(ev);
    if (ev.quit || Device::QuitRequested()) break;
    if (ev.focusLost) focus.SetFocused(false);
    if (ev.minimized) focus.SetMinimized(true);
    if (ev.restored) focus.SetMinimized(false);
    if (ev.focusGained) focus.SetFocused(true);
    if (ev.toggleFullscreen) {
      renderer->SetFullscreen(!renderer->fullscreen());
      WindowOptions placement = renderer->Placement();
      placement.fullscreen = renderer->fullscreen();
      SaveWindowPlacement(placementFile, placement);
    }
    host.SetInput(FrameInput(
        ev, renderer->ScreenToWorld(ev.pointerDown ? ev.pointerDownPosition : ev.pointerPosition)));
    Uint64 now = SDL_GetPerformanceCounter();
    float dt = static_cast<float>(now - last) / static_cast<float>(SDL_GetPerformanceFrequency());
    last = now;
    host.Frame(std::clamp(frame == 0 ? 1.0f / 60.0f : dt, 0.0f, 0.1f));
    Device::SetScreenSize(renderer->OutputWidth(), renderer->OutputHeight());
    if (Application::targetFrameRate > 0) {
      float budget = 1.0f / static_cast<float>(Application::targetFrameRate);
      float spent = static_cast<float>(SDL_GetPerformanceCounter() - now) /
                    static_cast<float>(SDL_GetPerformanceFrequency());
      if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000));
    }
  }
  WindowOptions placement = renderer->Placement();
  placement.fullscreen = renderer->fullscreen();
  SaveWindowPlacement(placementFile, placement);
  host.SetRenderer(nullptr);
  return 0;
}

}  // namespace pp
