#pragma once
// The window's size, position and fullscreen state, kept in the data folder between runs.
#include <filesystem>

#include "platform/render/window_options.h"

namespace pp {

// `defaults` with what `file` holds; a missing file keeps them, a damaged one or a value out of
// range is logged and left out.
WindowOptions LoadWindowPlacement(const std::filesystem::path& file, WindowOptions defaults);
// Writes `placement` (size, position, fullscreen) to `file`; false, logged, when it cannot.
bool SaveWindowPlacement(const std::filesystem::path& file, const WindowOptions& placement);

}  // namespace pp
