#pragma once
// One frame's input for the engine from what the window reported.
#include "platform/core/input.h"
#include "platform/render/input_events.h"

namespace pp {

// `pointerWorld` is where the pointer is in the world. Space, Enter and a gamepad's A are a
// tap on the play area below the waiting knife (on a box that is up, its default button), unless
// a text field is being edited; B is the back key and Start the pause key.
InputFrame FrameInput(const InputEvents& events, Vec2 pointerWorld);

}  // namespace pp
