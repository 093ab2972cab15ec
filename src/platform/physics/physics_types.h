#pragma once
// Value types of the 2D physics world: handles, body/collider/hinge definitions, contacts.
// Nothing here depends on the physics library behind the world.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace pp {

enum class BodyType { Dynamic, Kinematic, Static };

// Force: integrated over the next step (velocity += F * dt / mass), then cleared.
// Impulse: applied at once (velocity += F / mass).
enum class ForceMode { Force, Impulse };

// A weak reference into the world. A default handle is empty; a handle whose object has been
// destroyed reads as dead (the generation no longer matches), even after its slot is reused.
template <class Tag>
struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 only for the empty handle
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(Handle, Handle) = default;
};
using BodyId = Handle<struct BodyTag>;
using ColliderId = Handle<struct ColliderTag>;
using JointId = Handle<struct JointTag>;

constexpr int kLayerCount = 32;
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

struct BodyDef {
  BodyType type = BodyType::Dynamic;
  Vec2 position{};  // of the body's origin, world units (metres)
  float angleDeg = 0;
  float gravityScale = 1;
  float linearDrag = 0;  // linear damping, >= 0
  float angularDrag = 0.05f;
  float mass = 1;  // > 0; used as is, whatever the colliders' area
  bool fixedRotation = false;
  bool enabled = true;
  uint64_t userData = 0;
};

struct ColliderDef {
  enum Shape { Circle, Box, Polygon };
  Shape shape = Circle;
  Vec2 offset{};        // centre of the shape in the body's frame
  float radius = 0.5f;  // Circle
  Vec2 size{1, 1};      // Box: full width and height
  std::vector<Vec2>
      points{};  // Polygon: 3..8 points around offset; the collider is their convex hull
  bool isTrigger = false;
  int layer = 0;  // 0..31
  float friction = 0.4f;
  float bounciness = 0;
  uint64_t userData = 0;
};

struct JointMotor {
  float speedDeg = 0;  // degrees per second; positive turns the body counter-clockwise
  float maxTorque = 10000;
};

struct HingeDef {
  BodyId body{};
  BodyId connected{};  // empty: the joint holds the body to the world
  Vec2 anchor{};       // in the body's frame
  // In the connected body's frame, or a world point when `connected` is empty. Ignored when
  // autoConnectedAnchor is set: the connected anchor is then wherever `anchor` is now.
  Vec2 connectedAnchor{};
  bool autoConnectedAnchor = true;
  bool useMotor = false;
  JointMotor motor{};
};

// One pair of colliders that started touching, at least one of them a trigger. The ids may be
// dead by the time the contact is read if a handler destroyed them; the user data stays.
struct TriggerContact {
  ColliderId a{}, b{};
  uint64_t userDataA = 0, userDataB = 0;
};

}  // namespace pp
