/*
 * Loads the drawing module on first use and opens renderers and windows through its function
 * table, wrapping the raw pointers it returns in unique_ptr so the caller owns them.
 */
#include "platform/render/render_module.h"

#include "platform/device/loadable_module.h"
#include "platform/log/log.h"

namespace pp {
namespace {

const RenderModuleApi* Api() {
  // A static initialiser runs once, so a failed load is remembered as null and neither retried nor
  // logged again.
  static const RenderModuleApi* const api = [] {
    std::string why;
    auto open = reinterpret_cast<OpenRenderModuleFn>(
        LoadModuleSymbol(kRenderModule, kRenderModuleEntry, &why));
    if (!open) {
      Log("render: " + why + "; nothing can be drawn");
      return static_cast<const RenderModuleApi*>(nullptr);
    }
    static const ModuleLog log{&Log, &LogTrace};
    return open(&log);
  }();
  return api;
}

}  // namespace

std::unique_ptr<IRenderer> OpenModuleOffscreen(int width, int height) {
  const RenderModuleApi* api = Api();
  return std::unique_ptr<IRenderer>(api ? api->openOffscreen(width, height) : nullptr);
}

std::unique_ptr<IGameWindow> OpenModuleWindow(const WindowOptions& options) {
  const RenderModuleApi* api = Api();
  return std::unique_ptr<IGameWindow>(api ? api->openWindow(options) : nullptr);
}

}  // namespace pp
