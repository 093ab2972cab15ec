#pragma once
// A 2D rigid-body world behind handles. Units are metres, seconds and kilograms; angles are
// degrees, positive counter-clockwise.
//
// Every operation is meant for the main thread between steps; none runs inside the physics
// library's callbacks, so creating, destroying or retyping anything right after Step is safe.
// Operations on an empty or dead handle do nothing, and getters then return zero values.
// Invalid input (a degenerate polygon, a layer outside 0..31, a non-finite number) is refused
// or replaced by a safe value, with a log line.
//
// Trigger contacts: a pair of colliders, at least one a trigger, is reported once when it
// starts touching and again only after it has separated. Pairs of two non-dynamic bodies
// (kinematic-kinematic, kinematic-static, static-static) never touch, so never report.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/physics_types.h"

namespace pp {

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Vec2 gravity = {0, -9.81f});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Bodies. Destroying a body destroys its colliders and the joints it carries; a joint that
  // connected another body to it holds that body to the world where it is instead.
  BodyId CreateBody(const BodyDef& def);
  void DestroyBody(BodyId body);
  bool IsAlive(BodyId body) const;
  size_t BodyCount() const;

  void SetBodyType(BodyId body, BodyType type);
  BodyType GetBodyType(BodyId body) const;
  void SetTransform(BodyId body, Vec2 position, float angleDeg);
  Vec2 GetPosition(BodyId body) const;
  float GetAngleDeg(BodyId body) const;
  void SetVelocity(BodyId body, Vec2 velocity);
  Vec2 GetVelocity(BodyId body) const;
  void SetAngularVelocityDeg(BodyId body, float degPerSecond);
  float GetAngularVelocityDeg(BodyId body) const;
  void SetGravityScale(BodyId body, float scale);
  void SetLinearDrag(BodyId body, float drag);
  void SetAngularDrag(BodyId body, float drag);
  void SetFixedRotation(BodyId body, bool fixed);
  // Mass of a dynamic body; the rotational inertia keeps the distribution of its colliders.
  // A body without colliders turns like a uniform disc of diameter 1.
  void SetMass(BodyId body, float mass);
  float GetMass(BodyId body) const;
  float GetInertia(BodyId body) const;  // about the centre of mass; 0 unless dynamic
  // A disabled body neither moves nor touches anything.
  void SetEnabled(BodyId body, bool enabled);
  bool IsEnabled(BodyId body) const;
  uint64_t GetUserData(BodyId body) const;

  // Force at the centre of mass; Force mode acts during the next step only.
  void AddForce(BodyId body, Vec2 force, ForceMode mode);
  // Torque in newton-metres: Force mode adds torque * dt / inertia (radians per second) at the
  // next step, Impulse mode adds torque / inertia at once.
  void AddTorque(BodyId body, float torque, ForceMode mode);

  // Colliders. A refused definition returns an empty handle. A disabled collider keeps its
  // place on the body (and its share of the mass) but touches nothing.
  ColliderId AddCollider(BodyId body, const ColliderDef& def);
  void DestroyCollider(ColliderId collider);
  bool IsAlive(ColliderId collider) const;
  void SetColliderEnabled(ColliderId collider, bool enabled);
  bool IsColliderEnabled(ColliderId collider) const;
  void SetTrigger(ColliderId collider, bool isTrigger);
  bool IsTrigger(ColliderId collider) const;
  void SetLayer(ColliderId collider, int layer);
  int GetLayer(ColliderId collider) const;
  BodyId GetBody(ColliderId collider) const;
  uint64_t GetUserData(ColliderId collider) const;

  // Hinge joints. The motor drives the body's angular speed relative to the connected body.
  JointId AddHinge(const HingeDef& def);
  void DestroyJoint(JointId joint);
  bool IsAlive(JointId joint) const;
  void SetMotor(JointId joint, bool useMotor, JointMotor motor);
  bool IsMotorEnabled(JointId joint) const;
  JointMotor GetMotor(JointId joint) const;
  // Reconnects the joint to another body (or the world, when empty), keeping its motor. With
  // autoConnectedAnchor the joint pins the body's anchor where it is now.
  void SetConnectedBody(JointId joint, BodyId connected);
  BodyId GetConnectedBody(JointId joint) const;
  // A joint held to the world is held where its body's anchor is now (after the body was
  // moved on purpose); a joint with a connected body is left alone.
  void RepinToWorld(JointId joint);

  // Layer `layer` may touch layer L only if bit L of its mask is set; a pair of colliders
  // touches only if both layers' masks allow it. Every mask starts as kAllLayers.
  void SetLayerCollisionMask(int layer, uint32_t mask);
  uint32_t GetLayerCollisionMask(int layer) const;
  void SetLayersCollide(int layerA, int layerB, bool collide);  // both masks at once

  // Advances the world by dt seconds. Trigger contacts begun during the step are collected;
  // TriggerEnters() lists them, in a deterministic order, until the next step.
  void Step(float dt);
  const std::vector<TriggerContact>& TriggerEnters() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pp
