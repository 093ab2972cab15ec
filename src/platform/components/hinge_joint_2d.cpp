/*
 * Holds a hinge's settings and its handle in the physics world. Enabling registers it and marks it
 * dirty; PhysicsSystem::BuildJoints creates the joint in a later fixed step, and disabling
 * destroys it.
 */
#include "platform/components/hinge_joint_2d.h"

#include "platform/components/physics_system.h"
#include "platform/components/rigidbody_2d.h"
#include "platform/core/class_builder.h"

namespace pp {

PP_DEFINE_COMPONENT(HingeJoint2D)

void HingeJoint2D::Describe(ClassBuilder<HingeJoint2D>& c) {
  c.Field("connectedBody", &HingeJoint2D::connectedBody);
  c.Field("anchor", &HingeJoint2D::anchor);
  c.Field("connectedAnchor", &HingeJoint2D::connectedAnchor);
  c.Field("autoConfigureConnectedAnchor", &HingeJoint2D::autoConfigureConnectedAnchor);
  c.Field("useMotor", &HingeJoint2D::useMotor);
  c.Field("motor", &HingeJoint2D::motor_);
}

PhysicsSystem* HingeJoint2D::system() const {
  return PhysicsSystem::Current();
}

void HingeJoint2D::OnEnable() {
  dirty_.value = true;
  if (PhysicsSystem* s = system()) s->Register(this);
}

void HingeJoint2D::OnDisable() {
  if (PhysicsSystem* s = system(); s && joint_.value) s->physics().DestroyJoint(joint_.value);
  joint_.value = {};
}

void HingeJoint2D::OnDestroy() {
  OnDisable();
}

void HingeJoint2D::SetMotor(JointMotor2D m) {
  motor_ = m;
  // A living joint takes the new motor at once; otherwise BuildJoints reads motor_ when it creates
  // the joint.
  if (PhysicsSystem* s = system(); s && joint_.value)
    s->physics().SetMotor(joint_.value, useMotor, {m.motorSpeed, m.maxMotorTorque});
}

void HingeJoint2D::SetConnectedBody(Rigidbody2D* body) {
  connectedBody = body;
  // The flag makes BuildJoints re-point a living joint, and NoteChange makes the next step run
  // BuildJoints at all.
  dirty_.value = true;
  if (PhysicsSystem* s = system()) s->NoteChange();
}

}  // namespace pp
