#include "app/window_loop.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/engine_host.h"
#include "app/focus_pause.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/log/log.h"
#include "platform/render/sdl_window_events.h"
#include "platform/render/sdl_window_renderer.h"
#include "platform/time/time.h"

namespace pp {

int RunWindowLoop(EngineHost& host, long maxFrames) {
  auto renderer = SdlWindowRenderer::Create();
  if (!renderer) {
    const char* display = std::getenv("DISPLAY");
    Log(std::string("no window could be opened on the display") +
        (display ? std::string(" ") + display : std::string()) +
        "; run with --headless to play without one");
    return 2;
  }
  SdlWindowEvents events(renderer->window());
  events.StartTextInput();
  host.SetRenderer(renderer.get());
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
    InputFrame in;
    in.pointerDown = ev.pointerDown;
    in.pointerHeld = ev.pointerHeld;
    in.pointerWorld =
        renderer->ScreenToWorld(ev.pointerDown ? ev.pointerDownPosition : ev.pointerPosition);
    in.backDown = ev.backDown;
    in.text = ev.text;
    in.backspaces = ev.backspaces;
    in.submit = ev.returns > 0;
    in.wheel = ev.wheel;
    in.droppedFiles = ev.droppedFiles;
    host.SetInput(std::move(in));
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
  host.SetRenderer(nullptr);
  return 0;
}

}  // namespace pp
