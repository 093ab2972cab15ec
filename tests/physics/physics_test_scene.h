/*
 * Builds bodies and colliders with few arguments and advances a world in fixed steps. The shape
 * helpers go through AddShape, which reports a refused collider as a test failure. Tests that
 * expect a refusal therefore call AddCollider directly.
 */
#pragma once
// Small builders shared by the physics tests.
#include <gtest/gtest.h>

#include "platform/physics/physics_world.h"

namespace pp::test {

constexpr float kStep = 0.02f;

inline BodyId AddBody(PhysicsWorld& world, BodyType type, Vec2 position, float mass = 1) {
  BodyDef def;
  def.type = type;
  def.position = position;
  def.mass = mass;
  return world.CreateBody(def);
}

inline ColliderId AddShape(PhysicsWorld& world, BodyId body, const ColliderDef& def) {
  ColliderId id = world.AddCollider(body, def);
  // EXPECT does not stop the test, so after a refusal the caller still receives the empty id.
  EXPECT_TRUE(id) << "collider refused";
  return id;
}

inline ColliderId AddCircle(PhysicsWorld& world, BodyId body, float radius, bool trigger = false,
                            int layer = 0) {
  ColliderDef def;
  def.shape = ColliderDef::Circle;
  def.radius = radius;
  def.isTrigger = trigger;
  def.layer = layer;
  return AddShape(world, body, def);
}

inline ColliderId AddBox(PhysicsWorld& world, BodyId body, Vec2 size, bool trigger = false,
                         int layer = 0) {
  ColliderDef def;
  def.shape = ColliderDef::Box;
  def.size = size;
  def.isTrigger = trigger;
  def.layer = layer;
  return AddShape(world, body, def);
}

inline void StepFor(PhysicsWorld& world, float seconds) {
  // Summed floats may end just under the target, so the margin prevents an extra step: 0.1 s gives
  // 5 steps. Other lengths round up, 0.05 s to 3 steps.
  for (float t = 0; t < seconds - 1e-4f; t += kStep) world.Step(kStep);
}

// How many trigger enters of the last step name the pair x, y (in either order).
inline int Enters(const PhysicsWorld& world, ColliderId x, ColliderId y) {
  int n = 0;
  for (const TriggerContact& c : world.TriggerEnters()) {
    if ((c.a == x && c.b == y) || (c.a == y && c.b == x)) ++n;
  }
  return n;
}

}  // namespace pp::test
