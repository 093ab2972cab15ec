#pragma once
// The drawing module: the SDL window, offscreen and text backend built as a shared module of its
// own (libpp_render_sdl.so), so that SDL, SDL_ttf, fontconfig and what they bring load only in
// a run that draws: a window, a screenshot.
#include <memory>
#include <string>

#include "platform/log/module_log.h"
#include "platform/render/game_window.h"

namespace pp {

// What the module offers; each call gives null, with a log line saying why, when it fails.
struct RenderModuleApi {
  IRenderer* (*openOffscreen)(int width, int height);
  IGameWindow* (*openWindow)(const WindowOptions& options);
};
// The module's entry point (C linkage, named kRenderModuleEntry). Its log lines go to `log`.
using OpenRenderModuleFn = const RenderModuleApi* (*)(const ModuleLog* log);
inline constexpr const char* kRenderModule = "libpp_render_sdl.so";
inline constexpr const char* kRenderModuleEntry = "pp_open_render_module";

// Through the module, loaded the first time either is asked for. Null when the module is
// missing or broken (logged once per process) or the backend fails (logged by it).
std::unique_ptr<IRenderer> OpenModuleOffscreen(int width, int height);
std::unique_ptr<IGameWindow> OpenModuleWindow(const WindowOptions& options);

}  // namespace pp
