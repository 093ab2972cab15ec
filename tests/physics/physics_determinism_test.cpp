// The same scene, built and stepped from scratch, ends in bit-identical state.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "physics_test_scene.h"

namespace pp {
namespace {

using test::AddBody;
using test::AddBox;
using test::AddCircle;

struct Outcome {
  uint64_t hash;
  size_t triggerEnters;
  float lowestY;
};

uint64_t Mix(uint64_t hash, float value) {
  hash ^= std::bit_cast<uint32_t>(value);
  return hash * 1099511628211ull;  // FNV-1a prime
}

// Ground, a motor wheel with hinged bodies, a trigger strip and a pile of falling shapes.
Outcome RunScene(float firstX) {
  PhysicsWorld world;
  AddBox(world, AddBody(world, BodyType::Static, {0, -4}), {12, 1});
  AddBox(world, AddBody(world, BodyType::Static, {0, -1}), {12, 0.5f}, true);
  BodyId wheel = AddBody(world, BodyType::Dynamic, {0, 2}, 5);
  AddCircle(world, wheel, 1);
  world.AddHinge({.body = wheel, .useMotor = true, .motor = {120, 10000}});
  std::vector<BodyId> bodies{wheel};
  for (int i = 0; i < 6; ++i) {
    Vec2 at = Vec2{0, 2} + Vec2{1.2f * ((i % 3) - 1.0f), i < 3 ? 1.2f : -1.2f};
    BodyId b = AddBody(world, BodyType::Dynamic, at);
    AddCircle(world, b, 0.3f, true);
    world.AddHinge({.body = b, .connected = wheel, .useMotor = true, .motor = {-40, 100}});
    bodies.push_back(b);
  }
  for (int i = 0; i < 40; ++i) {
    BodyId b = AddBody(world, BodyType::Dynamic,
                       {firstX + 0.37f * (i % 13) - 2.4f, 4.0f + 0.6f * i}, 0.5f + 0.1f * (i % 4));
    if (i % 2) {
      AddCircle(world, b, 0.2f);
    } else {
      AddBox(world, b, {0.35f, 0.25f});
    }
    bodies.push_back(b);
  }
  Outcome out{14695981039346656037ull, 0, 0};
  for (int step = 0; step < 300; ++step) {
    world.Step(test::kStep);
    out.triggerEnters += world.TriggerEnters().size();
  }
  for (BodyId b : bodies) {
    out.hash = Mix(Mix(Mix(out.hash, world.GetPosition(b).x), world.GetPosition(b).y),
                   world.GetAngleDeg(b));
    out.lowestY = std::min(out.lowestY, world.GetPosition(b).y);
  }
  return out;
}

TEST(PhysicsDeterminism, SameSceneTwiceGivesTheSameHash) {
  Outcome first = RunScene(0);
  Outcome second = RunScene(0);
  EXPECT_EQ(first.hash, second.hash);
  EXPECT_EQ(first.triggerEnters, second.triggerEnters);
  // The scene really moved and touched: shapes landed on the ground through the trigger strip.
  EXPECT_GT(first.triggerEnters, 20u);
  EXPECT_LT(first.lowestY, -3);
  // And the hash sees a change of a millimetre in one starting position.
  EXPECT_NE(RunScene(0.001f).hash, first.hash);
}

}  // namespace
}  // namespace pp
