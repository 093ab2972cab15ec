#pragma once
// The demo scene built directly in Box2D, stepped the same way as StepDemoWorld: the baseline
// that PhysicsWorld is measured against. A minimal listener counts sensor contacts, as any
// game on bare Box2D would need one to see its triggers.
#include <box2d/box2d.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "demo_layout.h"

namespace pp::bench {

struct SensorCounter final : b2ContactListener {
  void BeginContact(b2Contact* contact) override {
    if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) ++begun;
  }
  size_t begun = 0;
};

struct BareDemoWorld {
  std::vector<b2Body*> bodies;  // in layout order
  std::vector<bool> respawns;
  size_t respawned = 0;
  std::unique_ptr<SensorCounter> sensors = std::make_unique<SensorCounter>();
  double checksum = 0;
};

// Builds the layout into `world` (gravity as PhysicsWorld's default) and installs the counter.
BareDemoWorld BuildBareDemoWorld(b2World& world, const DemoLayout& layout);

void StepBareDemoWorld(b2World& world, BareDemoWorld& demo);

}  // namespace pp::bench
