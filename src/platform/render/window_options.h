#pragma once
// How the game window opens: its title, placement and fonts.
#include <array>
#include <optional>
#include <string>

#include "platform/render/font_files.h"

namespace pp {

struct WindowOptions {
  std::string title = "Pulp Parade";
  int width = 450, height = 800;               // in screen points
  std::optional<std::array<int, 2>> position;  // top-left corner; centred when unset
  bool fullscreen = false;                     // the desktop's size, letterboxed
  bool vsync = true;
  FontFiles fonts;
};

}  // namespace pp
