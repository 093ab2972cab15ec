/*
 * Opens the window and runs the game's frames in it. Each pass polls events, hands focus changes
 * and input to the host, runs one frame with a bounded time step, then sleeps off what is left of
 * the frame's budget. The placement is saved at a fullscreen toggle and again after the loop.
 */
#include "app/window_loop.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/engine_host.h"
#include "app/focus_pause.h"
#include "app/window_input.h"
#include "app/window_placement.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/image/image_codec.h"
#include "platform/log/log.h"
#include "platform/render/game_window.h"
#include "platform/render/render_module.h"
#include "platform/time/time.h"

namespace pp {

namespace {

void ApplyIcon(IGameWindow& window, const EngineHost& host) {
  const std::filesystem::path file = host.options().artDir / "sprites" / "app_icon_128.png";
  if (TexturePtr icon = DecodeImageFile(file))
    window.SetIcon(*icon);
  else
    Log("window: no icon at " + file.string());
}

}  // namespace

std::unique_ptr<IGameWindow> OpenGameWindow(const std::filesystem::path& dataDir) {
  // The empty options are the defaults for whatever window.json does not give.
  auto window = OpenModuleWindow(LoadWindowPlacement(dataDir / "window.json", {}));
  if (!window) {
    const char* display = std::getenv("DISPLAY");
    Log(std::string("no window could be opened on the display") +
        (display ? std::string(" ") + display : std::string()) +
        "; run with --headless to play without one");
  }
  return window;
}

int RunWindowLoop(EngineHost& host, IGameWindow& window, long maxFrames) {
  using Clock = std::chrono::steady_clock;
  using Seconds = std::chrono::duration<float>;
  const std::filesystem::path placementFile = host.options().dataDir / "window.json";
  IGameWindow* renderer = &window;
  ApplyIcon(*renderer, host);
  host.SetRenderer(renderer);
  Device::SetScreenSize(renderer->OutputWidth(), renderer->OutputHeight());
  InputEvents ev;
  Clock::time_point last = Clock::now();
  FocusPause focus(host.world());
  for (long frame = 0; maxFrames < 0 || frame < maxFrames; ++frame) {
    ev.BeginFrame();
    renderer->Poll(ev);
    if (ev.quit || Device::QuitRequested()) break;
    // Losses are applied before gains, so a window that lost and regained the focus within one
    // poll ends up focused.
    if (ev.focusLost) focus.SetFocused(false);
    if (ev.minimized) focus.SetMinimized(true);
    if (ev.restored) focus.SetMinimized(false);
    if (ev.focusGained) focus.SetFocused(true);
    if (ev.toggleFullscreen) {
      renderer->SetFullscreen(!renderer->fullscreen());
      // Read after the switch, so the file gets the new state at once and keeps it even if the run
      // never reaches the save below the loop.
      WindowOptions placement = renderer->Placement();
      placement.fullscreen = renderer->fullscreen();
      SaveWindowPlacement(placementFile, placement);
    }
    // A press counts where the button went down, as the pointer may have moved on before the poll
    // ended.
    host.SetInput(FrameInput(
        ev, renderer->ScreenToWorld(ev.pointerDown ? ev.pointerDownPosition : ev.pointerPosition)));
    const Clock::time_point now = Clock::now();
    const float dt = Seconds(now - last).count();
    last = now;
    // The first frame has no earlier one to measure and gets 1/60 s. Later steps are capped, so a
    // stall of 2 s moves the game on by only 0.1 s.
    host.Frame(std::clamp(frame == 0 ? 1.0f / 60.0f : dt, 0.0f, 0.1f));
    Device::SetScreenSize(renderer->OutputWidth(), renderer->OutputHeight());
    // At a target of 50 the budget is 20 ms, so a frame that took 12 ms sleeps 8 ms. A target of
    // zero or less adds no sleep.
    if (Application::targetFrameRate > 0) {
      float budget = 1.0f / static_cast<float>(Application::targetFrameRate);
      const float spent = Seconds(Clock::now() - now).count();
      if (spent < budget) std::this_thread::sleep_for(Seconds(budget - spent));
    }
  }
  WindowOptions placement = renderer->Placement();
  placement.fullscreen = renderer->fullscreen();
  SaveWindowPlacement(placementFile, placement);
  // The window belongs to the caller and may be destroyed after the return, so the host must not
  // keep its address.
  host.SetRenderer(nullptr);
  return 0;
}

}  // namespace pp
