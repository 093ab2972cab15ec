#pragma once
// The page's input, gathered by its event listeners between frames: pointer events (touch, pen
// and mouse) on the canvas, Escape and the browser's back as the back key, Space and Enter as the
// tap key, typed text, the wheel and the page's visibility. Positions are canvas pixels (y down).
// For a focused text field the page holds a hidden text box, which brings up a phone's on-screen
// keyboard.
#include <optional>
#include <string>

#include "platform/render/input_events.h"

namespace pp {

class WebPageEvents {
 public:
  // Starts listening; logs once when the page has no canvas to listen on.
  WebPageEvents();
  // Moves what arrived since the last call into `ev`.
  void Poll(InputEvents& ev);

  // The on-screen keyboard, editing `text`; the return key or putting the keyboard away ends
  // editing as the return key does (InputEvents::returns).
  void ShowKeyboard(const std::string& text);
  void HideKeyboard();
  // The keyboard's whole text when the player changed it since the last call.
  std::optional<std::string> TakeKeyboardText();
  // Puts `text` back into the keyboard's box (e.g. cut to the field's limit).
  void SetKeyboardText(const std::string& text);
};

}  // namespace pp
