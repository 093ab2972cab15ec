#pragma once
// Delivers a program's taps as a finger's: a queued tap becomes this frame's pointer press at
// its point and goes through the UI's input handling before any component runs.
#include "platform/core/engine_system.h"
#include "platform/core/math.h"

namespace pp {

class World;

class TapInjector : public EngineSystem {
 public:
  explicit TapInjector(World& world) : world_(world) {}

  // The world's injector, added on first use.
  static TapInjector& Of(World& world);

  // A tap at `where` (world units) in the next frame.
  void QueueTap(Vec2 where);
  void ProcessInput() override;

 private:
  World& world_;
  bool pending_ = false;
  Vec2 where_;
};

}  // namespace pp
