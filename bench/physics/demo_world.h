#pragma once
// The demo scene built through PhysicsWorld, and one step of it as an engine would run it.
#include <cstddef>
#include <vector>

#include "demo_layout.h"
#include "platform/physics/physics_world.h"

namespace pp::bench {

struct DemoWorld {
  std::vector<BodyId> bodies;  // in layout order
  std::vector<bool> respawns;
  size_t respawned = 0;
  size_t triggerEnters = 0;
  double checksum = 0;  // of every transform read back, so that no read is optimised away
};

DemoWorld BuildDemoWorld(PhysicsWorld& world, const DemoLayout& layout);

// One kDemoStep step, then every body's transform read back and fallen bodies put back on top.
void StepDemoWorld(PhysicsWorld& world, DemoWorld& demo);

}  // namespace pp::bench
