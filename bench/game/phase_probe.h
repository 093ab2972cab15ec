#pragma once
// Timestamps the frame's phases from an engine system placed after the others: the end of the
// last fixed (physics) step, of input handling, and of animation. With the frame's start and end
// measured outside, they split a frame into physics, game logic with animation, and the rest.
#include <chrono>

#include "platform/core/engine_system.h"

namespace pp {

class PhaseProbe : public EngineSystem {
 public:
  using Clock = std::chrono::steady_clock;

  void FixedStep(float) override { physicsEnd = Clock::now(); }
  void ProcessInput() override { inputEnd = Clock::now(); }
  void Animate(float) override { animateEnd = Clock::now(); }

  // Call before each frame: a frame without a fixed step reports no physics time.
  void Reset(Clock::time_point frameStart) { physicsEnd = inputEnd = animateEnd = frameStart; }

  Clock::time_point physicsEnd, inputEnd, animateEnd;
};

}  // namespace pp
