/*
 * Turns one frame's window events into the engine's input, copying most values and making a tap at
 * a fixed play point out of tap keys.
 */
#include "app/window_input.h"

#include "app/engine_host.h"
#include "platform/core/game_object.h"
#include "platform/ui/input_field.h"

namespace pp {
namespace {

bool EditingText() {
  GameObject* selected = EventSystem::currentSelectedGameObject();
  return selected && selected->GetComponent<InputField>();
}

}  // namespace

InputFrame FrameInput(const InputEvents& ev, Vec2 pointerWorld) {
  InputFrame in;
  in.pointerDown = ev.pointerDown;
  in.pointerHeld = ev.pointerHeld;
  in.pointerWorld = pointerWorld;
  // A real press wins over a key in the same frame, and a selected text field keeps the keys for
  // typing. Several tap keys in one frame make one tap.
  if (!ev.pointerDown && ev.tapKeys > 0 && !EditingText()) {
    in.pointerDown = true;
    in.pointerWorld = EngineHost::kPlayTapPoint;
    in.tapKey = true;
  }
  in.backDown = ev.backDown;
  in.pauseDown = ev.pauseDown;
  in.text = ev.text;
  in.backspaces = ev.backspaces;
  in.submit = ev.returns > 0;
  in.wheel = ev.wheel;
  in.droppedFiles = ev.droppedFiles;
  return in;
}

}  // namespace pp
