/*
 * Mirrors a component's settings into a physics body that exists from OnEnable to OnDisable. The
 * public fields hold the settings and body_ holds the body's id; SetDrag and its like store the
 * field first, then pass it on if live() finds a body, so a disabled component still uses the new
 * value when enabled. Forces and velocities go straight to the body and are not kept here, so
 * without one they are dropped and reads give zero.
 */
#include "platform/components/rigidbody_2d.h"

#include "platform/components/physics_system.h"
#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/wiring_log.h"

namespace pp {

PP_DEFINE_COMPONENT(Rigidbody2D)

void Rigidbody2D::Describe(ClassBuilder<Rigidbody2D>& c) {
  c.Field("bodyType", &Rigidbody2D::bodyType);
  c.Field("mass", &Rigidbody2D::mass);
  c.Field("gravityScale", &Rigidbody2D::gravityScale);
  c.Field("drag", &Rigidbody2D::drag);
  c.Field("angularDrag", &Rigidbody2D::angularDrag);
  c.Field("freezeRotation", &Rigidbody2D::freezeRotation);
}

namespace {
BodyType ToBodyType(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic:
      return BodyType::Kinematic;
    case RigidbodyType2D::Static:
      return BodyType::Static;
    // Dynamic also takes in a number outside the enum.
    default:
      return BodyType::Dynamic;
  }
}
ForceMode ToMode(ForceMode2D m) {
  return m == ForceMode2D::Impulse ? ForceMode::Impulse : ForceMode::Force;
}
}  // namespace

PhysicsSystem* Rigidbody2D::system() const {
  PhysicsSystem* s = PhysicsSystem::Current();
  if (!s) LogMissing(*this, "a physics system in the scene");
  return s;
}

PhysicsSystem* Rigidbody2D::live() const {
  PhysicsSystem* s = system();
  return s && body_.value ? s : nullptr;
}

void Rigidbody2D::OnEnable() {
  PhysicsSystem* s = system();
  if (!s) return;
  const Transform& t = gameObject()->transform();
  BodyDef def;
  // The fields are copied into the body here. This class has no setter for mass, angularDrag or
  // freezeRotation, so a change to those waits for the next enable.
  def.type = ToBodyType(bodyType);
  def.position = t.position().xy();
  def.angleDeg = t.rotationZ();
  def.gravityScale = gravityScale;
  def.linearDrag = drag;
  def.angularDrag = angularDrag;
  def.mass = mass;
  def.fixedRotation = freezeRotation;
  def.userData = SlotUserData(gameObject());
  // body_ must be set before Register, which reads the id through body() to track it.
  body_.value = s->physics().CreateBody(def);
  s->Register(this);
}

void Rigidbody2D::OnDisable() {
  if (PhysicsSystem* s = live()) s->physics().DestroyBody(body_.value);
  // Clearing the id makes live() return nullptr, so a second call through OnDestroy does not
  // destroy the body twice.
  body_.value = {};
}

void Rigidbody2D::OnDestroy() {
  OnDisable();
}

void Rigidbody2D::SetBodyType(RigidbodyType2D t) {
  bodyType = t;
  if (PhysicsSystem* s = live()) s->physics().SetBodyType(body_.value, ToBodyType(t));
}

void Rigidbody2D::SetDrag(float d) {
  drag = d;
  if (PhysicsSystem* s = live()) s->physics().SetLinearDrag(body_.value, d);
}

void Rigidbody2D::SetGravityScale(float g) {
  gravityScale = g;
  if (PhysicsSystem* s = live()) s->physics().SetGravityScale(body_.value, g);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  if (PhysicsSystem* s = live()) s->physics().AddForce(body_.value, force, ToMode(mode));
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (PhysicsSystem* s = live()) s->physics().AddTorque(body_.value, torque, ToMode(mode));
}

Vec2 Rigidbody2D::velocity() const {
  PhysicsSystem* s = live();
  return s ? s->physics().GetVelocity(body_.value) : Vec2{};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
  if (PhysicsSystem* s = live()) s->physics().SetVelocity(body_.value, v);
}

float Rigidbody2D::angularVelocity() const {
  PhysicsSystem* s = live();
  return s ? s->physics().GetAngularVelocityDeg(body_.value) : 0.0f;
}

}  // namespace pp
