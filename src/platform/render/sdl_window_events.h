#pragma once
// Turns SDL's event queue into one frame's InputEvents. Needs only SDL's event subsystem, which
// the window's video subsystem starts.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/render/input_events.h"

namespace pp {

class SdlWindowEvents {
 public:
  // Pointer positions are scaled from `window`'s points to its pixels; with no window they
  // stay as SDL reports them.
  explicit SdlWindowEvents(SDL_Window* window = nullptr) : window_(window) {}
  ~SdlWindowEvents();
  SdlWindowEvents(const SdlWindowEvents&) = delete;
  SdlWindowEvents& operator=(const SdlWindowEvents&) = delete;

  // Takes gamepads from now on: each one plugged in (also later) is opened, and its A taps, B
  // goes back and Start is the pause key. Logged once when SDL has no gamepad support.
  void StartGamepads();
  int gamepadCount() const { return static_cast<int>(gamepads_.size()); }

  // Starts `out`'s frame and drains every pending event into it.
  void Poll(InputEvents& out);

  void StartTextInput() { SDL_StartTextInput(); }
  void StopTextInput() { SDL_StopTextInput(); }

 private:
  void Apply(const SDL_Event& event, InputEvents& out);
  void PointerDown(Vec2 position, InputEvents& out) const;
  Vec2 PixelsPerPoint() const;
  Vec2 WindowPixels() const;
  void OpenGamepad(int deviceIndex);
  void CloseGamepad(SDL_JoystickID id);

  SDL_Window* window_;
  bool fingerHeld_ = false;
  SDL_FingerID finger_ = 0;  // the primary finger while `fingerHeld_`
  bool gamepadsStarted_ = false;
  std::vector<SDL_GameController*> gamepads_;
};

}  // namespace pp
