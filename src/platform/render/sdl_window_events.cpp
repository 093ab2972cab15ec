/*
 * Pending SDL events become flags, counters and positions in the caller's InputEvents. Poll hands
 * each event to Apply, which scales pointer positions to window pixels. Mouse and touch end in the
 * same pointer fields, and keys and pad buttons share the tap and back fields. The leading finger
 * and the open gamepads outlast a frame, so they are kept in the object; SDL's added and removed
 * events, seen during Poll, keep the pad list up to date.
 */
#include "platform/render/sdl_window_events.h"

#include <string>

#include "platform/log/log.h"

namespace pp {

// Pads are closed while their subsystem still runs. SDL counts subsystem starts, so the quit must
// match one successful start.
SdlWindowEvents::~SdlWindowEvents() {
  for (SDL_GameController* pad : gamepads_) SDL_GameControllerClose(pad);
  if (gamepadsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlWindowEvents::StartGamepads() {
  // A second start would raise SDL's count, which the destructor lowers only once. After a failure
  // the flag stays false, so a later call tries again.
  if (gamepadsStarted_) return;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log(std::string("input: no gamepads: ") + SDL_GetError());
    return;
  }
  gamepadsStarted_ = true;
  // Pads already plugged in arrive as device-added events too.
}

void SdlWindowEvents::OpenGamepad(int deviceIndex) {
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) {
    Log(std::string("input: cannot open the gamepad: ") + SDL_GetError());
    return;
  }
  // Device indices shift as pads come and go; the instance id stays with a pad while it is
  // connected, so duplicates are found by id.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  for (SDL_GameController* open : gamepads_) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open)) == id) {
      SDL_GameControllerClose(pad);  // SDL counts opens: this one is not needed
      return;
    }
  }
  gamepads_.push_back(pad);
  const char* name = SDL_GameControllerName(pad);
  Log(std::string("input: gamepad connected: ") + (name ? name : "unnamed"));
}

// An id that is not in the list, such as that of a pad that failed to open, changes nothing.
// Erasing invalidates `it`, so the loop must end there.
void SdlWindowEvents::CloseGamepad(SDL_JoystickID id) {
  for (auto it = gamepads_.begin(); it != gamepads_.end(); ++it) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) != id) continue;
    SDL_GameControllerClose(*it);
    gamepads_.erase(it);
    Log("input: gamepad disconnected");
    return;
  }
}

void SdlWindowEvents::Poll(InputEvents& out) {
  out.BeginFrame();
  SDL_Event event;
  while (SDL_PollEvent(&event)) Apply(event, out);
}

// Mouse events come in window points: 1600 pixels over 800 points give 2, so a click at x = 100
// lands on pixel 200.
Vec2 SdlWindowEvents::PixelsPerPoint() const {
  if (!window_) return {1, 1};
  int pw = 0, ph = 0, w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window_, &pw, &ph);
  SDL_GetWindowSize(window_, &w, &h);
  if (w <= 0 || h <= 0) return {1, 1};
  return {static_cast<float>(pw) / w, static_cast<float>(ph) / h};
}

Vec2 SdlWindowEvents::WindowPixels() const {
  if (!window_) return {1, 1};
  int pw = 0, ph = 0;
  SDL_GetWindowSizeInPixels(window_, &pw, &ph);
  return {static_cast<float>(pw), static_cast<float>(ph)};
}

void SdlWindowEvents::PointerDown(Vec2 position, InputEvents& out) const {
  out.pointerDown = true;
  out.pointerDownPosition = position;
  out.pointerPosition = position;
  out.pointerHeld = true;
}

void SdlWindowEvents::Apply(const SDL_Event& event, InputEvents& out) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: {
      // Fingers arrive as finger events; SDL's mouse copies of them are dropped.
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      const Vec2 s = PixelsPerPoint();
      if (event.type == SDL_MOUSEMOTION) {
        out.pointerPosition = {event.motion.x * s.x, event.motion.y * s.y};
        break;
      }
      if (event.button.button != SDL_BUTTON_LEFT) break;
      const Vec2 p{event.button.x * s.x, event.button.y * s.y};
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        PointerDown(p, out);
      } else {
        out.pointerUp = true;
        out.pointerHeld = false;
        out.pointerPosition = p;
      }
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // SDL gives finger positions as fractions of the window: 0.25 across 1600 pixels is 400.
      const Vec2 size = WindowPixels();
      const Vec2 p{event.tfinger.x * size.x, event.tfinger.y * size.y};
      if (event.type == SDL_FINGERDOWN) {
        // One finger leads until it lifts; a second touch can neither move the pointer nor release
        // it.
        if (fingerHeld_) break;
        fingerHeld_ = true;
        finger_ = event.tfinger.fingerId;
        PointerDown(p, out);
        break;
      }
      // A finger that went down second stays ignored after the leader lifts; the next one to go
      // down takes over.
      if (!fingerHeld_ || event.tfinger.fingerId != finger_) break;
      out.pointerPosition = p;
      if (event.type == SDL_FINGERUP) {
        fingerHeld_ = false;
        out.pointerUp = true;
        out.pointerHeld = false;
      }
      break;
    }
    case SDL_KEYDOWN: {
      const SDL_Keycode key = event.key.keysym.sym;
      // SDL sends further key-downs while a key is held. `once` drops them, except for backspace,
      // which counts each repeat.
      const bool once = !event.key.repeat;
      const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
      if ((key == SDLK_ESCAPE || key == SDLK_AC_BACK) && once) out.backDown = true;
      if (key == SDLK_BACKSPACE) ++out.backspaces;
      if ((key == SDLK_F11 || (enter && (event.key.keysym.mod & KMOD_ALT))) && once) {
        out.toggleFullscreen = true;
        // Leaving here keeps Alt+Enter from also counting as a return and a tap.
        break;
      }
      if (enter && once) {
        ++out.returns;
        ++out.tapKeys;
      }
      if (key == SDLK_SPACE && once) ++out.tapKeys;
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // `which` is a device index in the added event but an instance id in the removed one.
      OpenGamepad(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      CloseGamepad(event.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      if (event.cbutton.button == SDL_CONTROLLER_BUTTON_A) ++out.tapKeys;
      if (event.cbutton.button == SDL_CONTROLLER_BUTTON_B) out.backDown = true;
      if (event.cbutton.button == SDL_CONTROLLER_BUTTON_START) out.pauseDown = true;
      break;
    case SDL_MOUSEWHEEL:
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      // A flipped wheel reports the opposite sign: -1.5 adds 1.5. Several wheel events in one
      // frame add up.
      out.wheel += event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY
                                                                   : event.wheel.preciseY;
      break;
    case SDL_DROPFILE:
      // The receiver owns the path string, so it is freed once copied.
      if (event.drop.file) {
        out.droppedFiles.emplace_back(event.drop.file);
        SDL_free(event.drop.file);
      }
      break;
    case SDL_TEXTINPUT:
      out.text += event.text.text;
      break;
    case SDL_QUIT:
      out.quit = true;
      break;
    case SDL_APP_DIDENTERBACKGROUND:
      out.minimized = true;
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      out.restored = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          out.focusLost = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          out.focusGained = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          out.minimized = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
          out.restored = true;
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

}  // namespace pp
