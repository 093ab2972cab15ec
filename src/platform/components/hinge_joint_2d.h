#pragma once
// A hinge between this object's Rigidbody2D and a connected body (or the world when empty),
// optionally driven by a motor in degrees per second.
#include "platform/core/component.h"
#include "platform/core/engine_system.h"
#include "platform/core/ref.h"
#include "platform/physics/physics_types.h"

namespace pp {

class PhysicsSystem;
class Rigidbody2D;

struct JointMotor2D {
  float motorSpeed = 0;  // degrees per second
  float maxMotorTorque = 10000;
  template <class B>
  static void Describe(B& b) {
    b.Field("motorSpeed", &JointMotor2D::motorSpeed);
    b.Field("maxMotorTorque", &JointMotor2D::maxMotorTorque);
  }
};

class HingeJoint2D : public Component {
  PP_COMPONENT(HingeJoint2D)
 public:
  Ref<Rigidbody2D> connectedBody;
  Vec2 anchor;
  Vec2 connectedAnchor;
  bool autoConfigureConnectedAnchor = true;
  bool useMotor = false;

  JointMotor2D motor() const { return motor_; }
  void SetMotor(JointMotor2D m);
  void SetConnectedBody(Rigidbody2D* body);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsSystem;
  PhysicsSystem* system() const;
  JointMotor2D motor_;
  Fresh<JointId> joint_;
  Fresh<bool> dirty_;  // the joint must be (re)built at the next step
};

}  // namespace pp
