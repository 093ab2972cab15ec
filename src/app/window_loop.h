#pragma once
// The real-window game loop: events, frame time, pause and resume, drawing.

#include <filesystem>
#include <memory>

namespace pp {

class EngineHost;
class IGameWindow;

// The game's window where it was left last time (window.json in `dataDir`), through the
// drawing module; null, with a message saying so, when the module or the display cannot be
// opened.
std::unique_ptr<IGameWindow> OpenGameWindow(const std::filesystem::path& dataDir);
// Runs until the window closes or the game quits; `maxFrames` < 0 means no limit.
int RunWindowLoop(EngineHost& host, IGameWindow& window, long maxFrames);

}  // namespace pp
