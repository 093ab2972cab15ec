// Body motion: forces, impulses, torque, mass, drag, gravity scale, body types and handles.
#include <gtest/gtest.h>

#include <string>

#include "physics_test_scene.h"

namespace pp {
namespace {

using test::AddBody;
using test::AddBox;
using test::AddCircle;
using test::kStep;

// None leaves the body without a collider, to show that the set mass does not depend on one.
enum class Shape { None, SmallCircle, LargeBox };

struct ForceCase {
  std::string name;
  Shape shape;
  float mass;
  ForceMode mode;
  Vec2 force;
  Vec2 expectedVelocity;  // after one step, without gravity
};

class PhysicsForceTest : public testing::TestWithParam<ForceCase> {};

// Runs once per case below, in a world without gravity so that the velocity comes from the applied
// force alone. The mass is checked after the collider is added, since a mass worked out from the
// shape's area would show up there.
TEST_P(PhysicsForceTest, VelocityChangeUsesTheSetMassWhateverTheColliders) {
  const ForceCase& c = GetParam();
  PhysicsWorld world({0, 0});
  BodyId body = AddBody(world, BodyType::Dynamic, {0, 0}, c.mass);
  if (c.shape == Shape::SmallCircle) AddCircle(world, body, 0.1f);
  if (c.shape == Shape::LargeBox) AddBox(world, body, {3, 3});
  EXPECT_FLOAT_EQ(world.GetMass(body), c.mass);

  world.AddForce(body, c.force, c.mode);
  world.Step(kStep);
  Vec2 v = world.GetVelocity(body);
  EXPECT_NEAR(v.x, c.expectedVelocity.x, 1e-4f);
  EXPECT_NEAR(v.y, c.expectedVelocity.y, 1e-4f);

  // A force acts for one step only: the next step leaves the velocity as it is.
  world.Step(kStep);
  EXPECT_NEAR(world.GetVelocity(body).x, v.x, 1e-6f);
  EXPECT_NEAR(world.GetVelocity(body).y, v.y, 1e-6f);
}

// A force gives force / mass * step: 1300 / 2 * 0.02 = 13, and -500 / 0.5 * 0.02 = -20. An impulse
// gives impulse / mass whatever the step: 2 / 4 = 0.5 and -6 / 4 = -1.5. The same force on
// different shapes must give the same velocity.
INSTANTIATE_TEST_SUITE_P(
    Modes, PhysicsForceTest,
    testing::Values(
        ForceCase{"ForceNoCollider", Shape::None, 2, ForceMode::Force, {0, 1300}, {0, 13}},
        ForceCase{"ForceSmallCircle", Shape::SmallCircle, 2, ForceMode::Force, {0, 1300}, {0, 13}},
        ForceCase{"ForceLargeBox", Shape::LargeBox, 2, ForceMode::Force, {0, 1300}, {0, 13}},
        ForceCase{"ForceSideways", Shape::LargeBox, 0.5f, ForceMode::Force, {-500, 200}, {-20, 8}},
        ForceCase{"ImpulseSmallCircle",
                  Shape::SmallCircle,
                  4,
                  ForceMode::Impulse,
                  {2, -6},
                  {0.5f, -1.5f}},
        ForceCase{
            "ImpulseLargeBox", Shape::LargeBox, 4, ForceMode::Impulse, {2, -6}, {0.5f, -1.5f}}),
    [](const testing::TestParamInfo<ForceCase>& info) { return info.param.name; });

// No step is taken here. The impulse has already changed the velocity to 10 / 2 = 5, while the
// force waits for the next Step.
TEST(PhysicsBodies, ImpulseActsAtOnceAndForceOnlyAtTheStep) {
  PhysicsWorld world({0, 0});
  BodyId a = AddBody(world, BodyType::Dynamic, {0, 0}, 2);
  BodyId b = AddBody(world, BodyType::Dynamic, {5, 0}, 2);
  world.AddForce(a, {10, 0}, ForceMode::Impulse);
  world.AddForce(b, {10, 0}, ForceMode::Force);
  EXPECT_FLOAT_EQ(world.GetVelocity(a).x, 5);
  EXPECT_FLOAT_EQ(world.GetVelocity(b).x, 0);
}

TEST(PhysicsBodies, ThrownKnifeGainsForceTimesStepOverMassAgainstGravity) {
  // A kinematic body switched to dynamic keeps its mass and takes a continuous force.
  PhysicsWorld world;
  BodyId knife = AddBody(world, BodyType::Kinematic, {0, -2.5f}, 2);
  AddBox(world, knife, {0.2f, 1.0f}, true);
  world.SetBodyType(knife, BodyType::Dynamic);
  world.AddForce(knife, {0, 1300}, ForceMode::Force);
  world.Step(kStep);
  // The force gives 650 units per second squared and gravity takes off 9.81, so one step of 0.02 s
  // adds about 12.8.
  EXPECT_NEAR(world.GetVelocity(knife).y, (1300.0f / 2 - 9.81f) * kStep, 1e-4f);
  EXPECT_FLOAT_EQ(world.GetMass(knife), 2);
}

TEST(PhysicsBodies, InertiaFollowsTheSetMassAndTorqueTurnsByIt) {
  PhysicsWorld world({0, 0});
  BodyDef def;
  def.mass = 3;
  // Without this, damping would lower the spin that the torque checks expect.
  def.angularDrag = 0;
  BodyId body = world.CreateBody(def);
  ColliderDef box;
  box.shape = ColliderDef::Box;
  box.size = {2, 1};
  box.offset = {1, 0};  // off the origin: inertia is about the centre of mass
  test::AddShape(world, body, box);
  // A solid box has inertia m * (w * w + h * h) / 12 about its centre, here 3 * 5 / 12 = 1.25.
  // Taken about the body's origin it would be larger by mass times offset squared, another 3.
  const float inertia = 3.0f * (2 * 2 + 1 * 1) / 12;
  EXPECT_NEAR(world.GetInertia(body), inertia, 1e-5f);

  world.AddTorque(body, 5, ForceMode::Force);
  world.Step(kStep);
  // Torque over one step gives 5 * 0.02 / 1.25 = 0.08 radians per second, about 4.6 degrees per
  // second.
  EXPECT_NEAR(world.GetAngularVelocityDeg(body), 5 * kStep / inertia * kRadToDeg, 1e-3f);

  // Clears the spin from the first torque so that the impulse is measured alone. It acts without a
  // step and gives 5 / 1.25 = 4 radians per second.
  world.SetAngularVelocityDeg(body, 0);
  world.AddTorque(body, 5, ForceMode::Impulse);
  EXPECT_NEAR(world.GetAngularVelocityDeg(body), 5 / inertia * kRadToDeg, 1e-3f);

  // Inertia scales with the mass, so going from 3 to 6 must double it with the same collider in
  // place.
  world.SetMass(body, 6);
  EXPECT_NEAR(world.GetInertia(body), 2 * inertia, 1e-5f);
}

TEST(PhysicsBodies, BodyWithoutCollidersTurnsLikeAUnitDisc) {
  PhysicsWorld world({0, 0});
  BodyId body = AddBody(world, BodyType::Dynamic, {0, 0}, 4);
  // A solid disc has inertia m * r * r / 2. With a diameter of 1 that is 0.125 per unit of mass,
  // so a mass of 4 gives 0.5 and a unit impulse turns the body at 2 radians per second.
  EXPECT_NEAR(world.GetInertia(body), 4 * 0.125f, 1e-6f);
  world.AddTorque(body, 1, ForceMode::Impulse);
  EXPECT_NEAR(world.GetAngularVelocityDeg(body), 1 / 0.5f * kRadToDeg, 1e-3f);
}

// Uses both modes because an impulse acts at once and a force at the step, and neither may turn
// the body.
TEST(PhysicsBodies, FixedRotationIgnoresTorque) {
  PhysicsWorld world({0, 0});
  BodyDef def;
  def.fixedRotation = true;
  BodyId body = world.CreateBody(def);
  AddBox(world, body, {1, 1});
  world.AddTorque(body, 100, ForceMode::Impulse);
  world.AddTorque(body, 100, ForceMode::Force);
  world.Step(kStep);
  EXPECT_EQ(world.GetAngularVelocityDeg(body), 0);
  EXPECT_EQ(world.GetAngleDeg(body), 0);
}

TEST(PhysicsBodies, GravityScaleAndLinearDragShapeOneStep) {
  PhysicsWorld world;
  // A scale of 0 switches gravity off and a negative one makes the body rise. Each body is
  // destroyed before the next is made, so the cases do not meet.
  for (float scale : {0.0f, 1.0f, 2.0f, -0.5f}) {
    BodyId body = AddBody(world, BodyType::Dynamic, {scale * 10, 0});
    world.SetGravityScale(body, scale);
    world.Step(kStep);
    EXPECT_NEAR(world.GetVelocity(body).y, -9.81f * scale * kStep, 1e-5f) << "scale " << scale;
    world.DestroyBody(body);
  }
  // Linear drag is damping applied after integration: v / (1 + dt * drag).
  BodyDef def;
  def.gravityScale = 0;
  def.linearDrag = 2;
  BodyId dragged = world.CreateBody(def);
  world.SetVelocity(dragged, {10, 0});
  world.Step(kStep);
  // One step with a drag of 2 divides the speed by 1.04, from 10 to about 9.62. With the drag set
  // to 0 the next step must leave it there.
  EXPECT_NEAR(world.GetVelocity(dragged).x, 10 / (1 + kStep * 2), 1e-5f);
  world.SetLinearDrag(dragged, 0);
  world.Step(kStep);
  EXPECT_NEAR(world.GetVelocity(dragged).x, 10 / (1 + kStep * 2), 1e-5f);
}

// A kinematic body still moves by its own velocity, 1 unit in one second, while its height stays
// exactly 0 under gravity and the upward force. The static body takes no impulse either.
TEST(PhysicsBodies, KinematicAndStaticBodiesIgnoreGravityAndForces) {
  PhysicsWorld world;
  BodyId kinematic = AddBody(world, BodyType::Kinematic, {0, 0});
  BodyId fixed = AddBody(world, BodyType::Static, {3, 0});
  AddCircle(world, kinematic, 0.5f);
  AddCircle(world, fixed, 0.5f);
  world.SetVelocity(kinematic, {1, 0});
  world.AddForce(kinematic, {0, 1000}, ForceMode::Force);
  world.AddForce(fixed, {0, 1000}, ForceMode::Impulse);
  test::StepFor(world, 1.0f);
  EXPECT_NEAR(world.GetPosition(kinematic).x, 1, 1e-4f);
  EXPECT_EQ(world.GetPosition(kinematic).y, 0);
  EXPECT_EQ(world.GetPosition(fixed), (Vec2{3, 0}));
  EXPECT_EQ(world.GetBodyType(kinematic), BodyType::Kinematic);
  EXPECT_EQ(world.GetBodyType(fixed), BodyType::Static);
}

TEST(PhysicsBodies, TransformIsInDegreesCounterClockwise) {
  PhysicsWorld world({0, 0});
  BodyId body = AddBody(world, BodyType::Dynamic, {0, 0});
  world.SetTransform(body, {1, 2}, 90);
  EXPECT_EQ(world.GetPosition(body), (Vec2{1, 2}));
  EXPECT_NEAR(world.GetAngleDeg(body), 90, 1e-4f);
  // Any drag would slow the turn, and the body would fall short of 90 + 45 degrees.
  world.SetAngularDrag(body, 0);
  world.SetAngularVelocityDeg(body, 45);
  test::StepFor(world, 1.0f);
  EXPECT_NEAR(world.GetAngleDeg(body), 90 + 45, 0.5f);
}

TEST(PhysicsBodies, DisabledBodyStaysPut) {
  PhysicsWorld world;
  BodyDef def;
  def.enabled = false;
  BodyId body = world.CreateBody(def);
  test::StepFor(world, 0.5f);
  EXPECT_EQ(world.GetPosition(body), (Vec2{0, 0}));
  EXPECT_FALSE(world.IsEnabled(body));
  // Enabling takes effect at the next step: the body starts to fall from where it was left.
  world.SetEnabled(body, true);
  world.Step(kStep);
  EXPECT_LT(world.GetPosition(body).y, 0);
}

// A handle carries a slot index and a generation. Destroying a body ends its collider's handle
// too, and a new body in the same slot must stay out of reach of the old handle.
TEST(PhysicsHandles, DeadHandlesReadEmptyAndNeverReachAReusedSlot) {
  PhysicsWorld world({0, 0});
  EXPECT_FALSE(BodyId{});
  BodyId first = AddBody(world, BodyType::Dynamic, {1, 1});
  ColliderId collider = AddCircle(world, first, 0.5f);
  EXPECT_TRUE(first);
  EXPECT_EQ(world.BodyCount(), 1u);

  world.DestroyBody(first);
  EXPECT_FALSE(world.IsAlive(first));
  EXPECT_FALSE(world.IsAlive(collider));
  EXPECT_EQ(world.BodyCount(), 0u);

  BodyDef def;
  def.position = {7, 7};
  def.userData = 42;
  BodyId second = world.CreateBody(def);
  EXPECT_EQ(second.index, first.index);  // the slot is reused under a new generation
  EXPECT_FALSE(second == first);

  // These calls use the dead handle while its slot belongs to the second body. Each must do
  // nothing: the second body keeps its position, velocity and user data, and the count stays at 1.
  // Reads through the dead handle give zeros.
  world.SetTransform(first, {0, 0}, 0);
  world.AddForce(first, {100, 0}, ForceMode::Impulse);
  world.DestroyBody(first);
  EXPECT_EQ(world.GetPosition(second), (Vec2{7, 7}));
  EXPECT_EQ(world.GetVelocity(second), (Vec2{0, 0}));
  EXPECT_EQ(world.GetUserData(second), 42u);
  EXPECT_EQ(world.GetUserData(first), 0u);
  EXPECT_EQ(world.GetPosition(first), (Vec2{0, 0}));
  EXPECT_EQ(world.BodyCount(), 1u);
}

}  // namespace
}  // namespace pp
