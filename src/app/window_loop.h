#pragma once
// The real-window game loop: events, frame time, pause and resume, drawing.

namespace pp {

class EngineHost;

// Runs until the window closes or the game quits; `maxFrames` < 0 means no limit.
int RunWindowLoop(EngineHost& host, long maxFrames);

}  // namespace pp
