#pragma once
// The page's input, gathered by its event listeners between frames: pointer events (touch, pen
// and mouse) on the canvas, Escape and the browser's back as the back key, typed text, the wheel
// and the page's visibility. Positions are canvas pixels (y down).
#include "platform/render/input_events.h"

namespace pp {

class WebPageEvents {
 public:
  // Starts listening; logs once when the page has no canvas to listen on.
  WebPageEvents();
  // Moves what arrived since the last call into `ev`.
  void Poll(InputEvents& ev);
};

}  // namespace pp
