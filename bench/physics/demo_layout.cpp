/*
 * Lays the scene out as a flat list of bodies whose order matters: a hinge names its partner by
 * index, so the wheel is appended before the bodies that hang on it. The small helpers fill in
 * colliders and static bodies, and nothing is random, so every call returns the same list.
 */
#include "demo_layout.h"

#include <cmath>
#include <utility>

namespace pp::bench {
namespace {

constexpr Vec2 kWheelCentre{0, 1.8f};
constexpr int kWheelSlots = 12;
constexpr int kFallingColumns = 14;
constexpr int kTotalBodies = 200;

ColliderDef Circle(float radius, bool trigger = false) {
  ColliderDef c;
  c.shape = ColliderDef::Circle;
  c.radius = radius;
  c.isTrigger = trigger;
  return c;
}

ColliderDef Box(Vec2 size, bool trigger = false) {
  ColliderDef c;
  c.shape = ColliderDef::Box;
  c.size = size;
  c.isTrigger = trigger;
  return c;
}

DemoBody Static(Vec2 position, float angleDeg, ColliderDef collider) {
  DemoBody b;
  b.type = BodyType::Static;
  b.position = position;
  b.angleDeg = angleDeg;
  b.collider = std::move(collider);
  return b;
}

}  // namespace

DemoLayout MakeDemoLayout() {
  DemoLayout layout;
  auto& bodies = layout.bodies;
  // The ground tilts so that what lands on it slides off and falls out.
  bodies.push_back(Static({0, -5}, -8, Box({6, 0.4f})));
  bodies.push_back(Static({-1.9f, -1.6f}, -35, Box({3, 0.25f})));  // funnel walls
  bodies.push_back(Static({1.9f, -1.6f}, 35, Box({3, 0.25f})));
  bodies.push_back(Static({0, -2.8f}, 0, Box({1.4f, 0.4f}, true)));  // mouth below the funnel
  bodies.push_back(Static({0, -6.2f}, 0, Box({12, 0.5f}, true)));    // everything that falls out

  // Taken before the push, this is the index the wheel is about to get: 5, after the five static
  // bodies.
  const int wheel = static_cast<int>(bodies.size());
  DemoBody w;
  w.position = kWheelCentre;
  w.mass = 5;
  w.collider = Circle(1.1f);
  w.hingeTo = kHingeToWorld;
  w.motor = {120, 10000};
  bodies.push_back(w);
  for (int i = 0; i < kWheelSlots; ++i) {
    float a = 2 * 3.14159265f * i / kWheelSlots;
    DemoBody fruit;
    fruit.position = kWheelCentre + Vec2{std::cos(a), std::sin(a)} * 1.45f;
    fruit.collider = Circle(0.28f, true);
    fruit.hingeTo = wheel;
    // Neighbours turn in opposite directions.
    fruit.motor = {i % 2 ? 60.0f : -60.0f, 100};
    bodies.push_back(fruit);
  }

  // Fills up to the total: 18 bodies exist by now, so 182 pieces follow, 13 full rows of 14, from
  // y = 5 up to y = 11.
  for (int n = 0; static_cast<int>(bodies.size()) < kTotalBodies; ++n) {
    DemoBody piece;
    const int row = n / kFallingColumns;
    piece.position = {-3.25f + 0.5f * (n % kFallingColumns), 5.0f + 0.5f * row};
    piece.mass = 0.5f + 0.1f * (n % 5);
    piece.collider = n % 2 ? Circle(0.18f) : Box({0.3f, 0.22f});
    piece.respawns = true;
    bodies.push_back(piece);
  }
  return layout;
}

Vec2 DemoRespawnPoint(size_t n) {
  // Cycles through 15 places from x = -3.0 to 3.02, so successive bodies don't re-enter on one
  // spot.
  return {-3.0f + 0.43f * static_cast<float>(n % 15), 6.5f};
}

}  // namespace pp::bench
