#pragma once
// The game window as the app sees it: a renderer that presents to the screen, with the input
// the window receives. Free of any backend, so the program that plays in it need not link one.
#include "platform/render/input_events.h"
#include "platform/render/renderer.h"
#include "platform/render/window_options.h"

namespace pp {

class IGameWindow : public IRenderer {
 public:
  // The window's picture in the task bar and title bar.
  virtual void SetIcon(const Texture& picture) = 0;
  virtual bool fullscreen() const = 0;
  virtual void SetFullscreen(bool on) = 0;
  // Size and position of the window when not fullscreen, in screen points.
  virtual WindowOptions Placement() const = 0;
  // Drains every pending event (keys, pointer, text, gamepads, the window's own) into `out`.
  virtual void Poll(InputEvents& out) = 0;

 protected:
  using IRenderer::IRenderer;
};

}  // namespace pp
