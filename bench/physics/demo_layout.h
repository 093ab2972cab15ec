#pragma once
// The demo physics scene as plain data, so that it can be built the same way through
// PhysicsWorld and in bare Box2D: a motor-driven wheel on a world hinge carrying 12 hinged
// trigger bodies, static ground, a funnel and trigger zones, and dynamic circles and boxes
// that fall through it all. Bodies that fall out at the bottom are put back at the top, so the
// scene keeps moving however long it runs.
#include <cstddef>
#include <vector>

#include "platform/physics/physics_types.h"

namespace pp::bench {

constexpr float kDemoStep = 0.02f;
constexpr float kDemoRespawnBelowY = -7;
constexpr int kNoHinge = -2;
constexpr int kHingeToWorld = -1;

struct DemoBody {
  BodyType type = BodyType::Dynamic;
  Vec2 position{};
  float angleDeg = 0;
  float mass = 1;
  ColliderDef collider{};  // Circle or Box
  int hingeTo = kNoHinge;  // kHingeToWorld, or the index of the body it is hinged to
  JointMotor motor{};
  bool respawns = false;  // put back at the top when it falls out
};

struct DemoLayout {
  std::vector<DemoBody> bodies;
};

// 200 bodies, always the same.
DemoLayout MakeDemoLayout();

// Where the n-th fallen body re-enters at the top.
Vec2 DemoRespawnPoint(size_t n);

}  // namespace pp::bench
