#pragma once
// What the window reported in one frame. Positions are output pixels (y down), the space of
// IRenderer::ScreenToWorld.
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace pp {

struct InputEvents {
  // Held across frames.
  Vec2 pointerPosition;
  bool pointerHeld = false;

  // This frame only.
  bool pointerDown = false;  // left mouse button or the primary finger
  Vec2 pointerDownPosition;
  bool pointerUp = false;
  bool backDown = false;          // Escape, the device's back key or a gamepad's B
  bool pauseDown = false;         // a gamepad's Start
  int tapKeys = 0;                // Space, Enter or a gamepad's A: a tap on the play area
  bool toggleFullscreen = false;  // F11 or Alt+Enter
  std::string text;               // UTF-8 typed while text input is on
  int backspaces = 0;
  int returns = 0;  // Enter, also counted in tapKeys (the text field being edited takes it)
  bool quit = false;
  bool focusLost = false;
  bool focusGained = false;
  bool minimized = false;  // the window minimised or the app sent to the background
  bool restored = false;
  float wheel = 0;                        // notches, positive away from the user
  std::vector<std::string> droppedFiles;  // files dropped onto the window

  // Clears the fields of this frame; keeps the text's capacity.
  void BeginFrame() {
    const Vec2 position = pointerPosition;
    const bool held = pointerHeld;
    std::string typed = std::move(text);
    typed.clear();
    *this = InputEvents{};
    pointerPosition = position;
    pointerHeld = held;
    text = std::move(typed);
  }
};

}  // namespace pp
