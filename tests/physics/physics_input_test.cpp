// Invalid input is refused or made safe with a log line; the process never aborts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "physics_test_scene.h"

namespace pp {
namespace {

using test::AddBody;
using test::kStep;

// NaN compares false with everything, itself included, so a check such as size <= 0 lets it
// through. That is why it is tried as a separate input beside zero, negative and infinite numbers.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

ColliderDef Polygon(std::vector<Vec2> points) {
  ColliderDef def;
  def.shape = ColliderDef::Polygon;
  def.points = std::move(points);
  return def;
}

ColliderDef Box(Vec2 size) {
  ColliderDef def;
  def.shape = ColliderDef::Box;
  def.size = size;
  return def;
}

// The shape is left at the ColliderDef default, so the cases built here depend on that default
// being a circle.
ColliderDef Circle(float radius) {
  ColliderDef def;
  def.radius = radius;
  return def;
}

// Puts the corners on the unit circle, counterclockwise from (1, 0); with 8 corners the second
// lies at 45 degrees, about (0.707, 0.707). The first corner is not repeated at the end.
std::vector<Vec2> RegularPolygon(int corners) {
  std::vector<Vec2> points;
  for (int i = 0; i < corners; ++i) {
    float a = 2 * 3.14159265f * i / corners;
    points.emplace_back(std::cos(a), std::sin(a));
  }
  return points;
}

// The name becomes the suffix of the generated test's name, so it must be unique in the list and
// hold only letters, digits and underscores.
struct ShapeCase {
  std::string name;
  ColliderDef def;
  bool accepted;
};

class PhysicsColliderInputTest : public testing::TestWithParam<ShapeCase> {};

// A refusal must show twice, as an empty id and as an id that is not alive. The body's mass stays
// at the 2 it was made with whether or not the shape is taken, and the step afterwards would
// spread a bad number from the shape into the position.
TEST_P(PhysicsColliderInputTest, DegenerateShapesAreRefused) {
  const ShapeCase& c = GetParam();
  PhysicsWorld world;
  BodyId body = AddBody(world, BodyType::Dynamic, {0, 0}, 2);
  ColliderId id = world.AddCollider(body, c.def);
  EXPECT_EQ(static_cast<bool>(id), c.accepted);
  EXPECT_EQ(world.IsAlive(id), c.accepted);
  EXPECT_FLOAT_EQ(world.GetMass(body), 2);
  world.Step(kStep);
  EXPECT_TRUE(std::isfinite(world.GetPosition(body).y));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PhysicsColliderInputTest,
    testing::Values(ShapeCase{"Triangle", Polygon({{0, 0}, {1, 0}, {0, 1}}), true},
                    ShapeCase{"ConcaveTakesItsHull",
                              Polygon({{0, 0}, {2, 0}, {1, 0.2f}, {2, 2}, {0, 2}}), true},
                    ShapeCase{"NinePointsEightCorners", Polygon([] {
                                // Eight corners plus their centre make nine points, but the centre
                                // lies inside the hull, which keeps eight corners. Together with
                                // NineCorners this shows that the limit of eight applies to the
                                // hull and not to the number of points given.
                                auto p = RegularPolygon(8);
                                p.emplace_back(0, 0);
                                return p;
                              }()),
                              true},
                    ShapeCase{"NineCorners", Polygon(RegularPolygon(9)), false},
                    ShapeCase{"TwoPoints", Polygon({{0, 0}, {1, 0}}), false},
                    ShapeCase{"Collinear", Polygon({{0, 0}, {1, 0}, {2, 0}, {3, 0}}), false},
                    ShapeCase{"NearlyOnePoint", Polygon({{0, 0}, {0.001f, 0}, {0, 0.001f}}), false},
                    ShapeCase{"Sliver", Polygon({{0, 0}, {10, 0}, {5, 0.000001f}}), false},
                    ShapeCase{"NaNPoint", Polygon({{0, 0}, {kNaN, 0}, {0, 1}}), false},
                    ShapeCase{"ZeroBox", Box({0, 1}), false},
                    ShapeCase{"NegativeBox", Box({-1, -1}), false},
                    ShapeCase{"InfiniteBox", Box({INFINITY, 1}), false},
                    ShapeCase{"ZeroCircle", Circle(0), false},
                    ShapeCase{"NaNCircle", Circle(kNaN), false},
                    ShapeCase{"NaNOffset",
                              [] {
                                ColliderDef d = Circle(1);
                                d.offset = {kNaN, 0};
                                return d;
                              }(),
                              false}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

// Replacement works per number: the NaN in x becomes 0 while the valid y of 1 is kept, and the
// mass of -3 becomes 1. Drag and gravity scale are not read back; they are checked through the
// velocity after a step.
TEST(PhysicsInput, BadNumbersAreReplacedBySafeValues) {
  PhysicsWorld world;
  BodyDef def;
  def.position = {kNaN, 1};
  def.mass = -3;
  def.linearDrag = -1;
  def.angularDrag = kNaN;
  def.gravityScale = INFINITY;
  BodyId body = world.CreateBody(def);
  EXPECT_EQ(world.GetPosition(body), (Vec2{0, 1}));
  EXPECT_EQ(world.GetMass(body), 1);
  world.SetMass(body, kNaN);
  EXPECT_EQ(world.GetMass(body), 1);
  // Each of these three calls carries a number that is not finite. None may leave a trace: after
  // the step x velocity is still 0 and y velocity is gravity alone, -9.81 * 0.02 = -0.1962.
  world.AddForce(body, {kNaN, 0}, ForceMode::Force);
  world.AddTorque(body, INFINITY, ForceMode::Impulse);
  world.SetTransform(body, {INFINITY, 0}, kNaN);
  world.Step(kStep);
  EXPECT_NEAR(world.GetVelocity(body).y, -9.81f * kStep, 1e-5f);  // drag 0, gravity scale 1
  EXPECT_EQ(world.GetVelocity(body).x, 0);

  // A step of NaN, negative or zero length must not advance the world. The velocity stays at
  // -0.1962, where one more real step would make it -0.3924.
  world.Step(kNaN);
  world.Step(-1);
  world.Step(0);
  EXPECT_NEAR(world.GetVelocity(body).y, -9.81f * kStep, 1e-5f);
}

// A bad layer does not cost the caller the collider: layer 40 still gives a live id, placed on
// layer 0. Later changes to -1 and 32 are ignored and leave the layer as it was.
TEST(PhysicsInput, LayersOutsideTheRangeAreRefused) {
  PhysicsWorld world;
  BodyId body = AddBody(world, BodyType::Dynamic, {0, 0});
  ColliderDef def = Circle(0.5f);
  def.layer = 40;
  ColliderId id = world.AddCollider(body, def);
  EXPECT_EQ(world.GetLayer(id), 0);
  world.SetLayer(id, -1);
  world.SetLayer(id, 32);
  EXPECT_EQ(world.GetLayer(id), 0);
  // If 32 wrapped round to 0, as a 32-bit shift count may, this call would clear the mask of layer
  // 0. The full mask read back below rules that out.
  world.SetLayerCollisionMask(32, 0);
  world.SetLayersCollide(0, 99, false);
  EXPECT_EQ(world.GetLayerCollisionMask(0), kAllLayers);
  EXPECT_EQ(world.GetLayerCollisionMask(32), 0u);
}

TEST(PhysicsInput, DeadAndEmptyHandlesAreIgnored) {
  PhysicsWorld world;
  BodyId body = AddBody(world, BodyType::Dynamic, {0, 0});
  ColliderId collider = world.AddCollider(body, Circle(0.5f));
  JointId joint = world.AddHinge({.body = body});
  // Destroying the body also ends its collider and joint, so the handles taken above are now dead.
  // The calls that follow use them, or empty handles, and have to return without effect.
  world.DestroyBody(body);
  EXPECT_FALSE(world.AddCollider(body, Circle(0.5f)));
  world.DestroyCollider(collider);
  world.SetColliderEnabled(collider, false);
  world.SetTrigger(collider, true);
  world.SetLayer(collider, 3);
  world.SetMotor(joint, true, {10, 10});
  world.SetConnectedBody(joint, {});
  world.DestroyJoint(joint);
  world.SetBodyType(body, BodyType::Static);
  world.SetEnabled(BodyId{}, true);
  world.DestroyBody(BodyId{});
  // Queries on dead handles answer with defaults: the motor speed is 0 although SetMotor was just
  // given 10, and the trigger flag is false although SetTrigger passed true.
  EXPECT_EQ(world.GetMotor(joint).speedDeg, 0);
  EXPECT_FALSE(world.IsTrigger(collider));
  EXPECT_FALSE(world.GetBody(collider));
  EXPECT_EQ(world.BodyCount(), 0u);
  world.Step(kStep);
}

}  // namespace
}  // namespace pp
