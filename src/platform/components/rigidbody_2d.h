#pragma once
// A 2D physics body on its object. The object's transform follows the body after each step;
// moving the transform from code moves the body at the next step.
#include "platform/core/component.h"
#include "platform/core/engine_system.h"
#include "platform/physics/physics_types.h"

namespace pp {

class PhysicsSystem;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

class Rigidbody2D : public Component {
  PP_COMPONENT(Rigidbody2D)
 public:
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  float mass = 1;
  float gravityScale = 1;
  float drag = 0;  // linear
  float angularDrag = 0.05f;
  bool freezeRotation = false;

  void SetBodyType(RigidbodyType2D t);
  void SetDrag(float d);
  void SetGravityScale(float g);
  // Force mode: integrated over the next fixed step (F * dt / mass); Impulse: at once.
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  float angularVelocity() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  BodyId body() const { return body_.value; }

 private:
  friend class PhysicsSystem;
  // The scene's physics system; a scene without one is broken wiring, logged once.
  PhysicsSystem* system() const;
  // The system while this body is in it (enabled), else nullptr.
  PhysicsSystem* live() const;
  Fresh<BodyId> body_;
};

}  // namespace pp
