#pragma once
// The picture of the screen as last drawn: the window's finished frame when there is one, else
// (headless) the current scene drawn offscreen at the output's size. Lower-left origin, RGBA.
#include "platform/image/texture.h"

namespace pp {

// nullptr (logged) when there is no world to draw or no picture can be made.
TexturePtr CaptureScreen();

}  // namespace pp
