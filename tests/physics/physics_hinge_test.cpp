// Hinge joints: motors in degrees per second, connected bodies, and the world as anchor.
#include <gtest/gtest.h>

#include <cmath>

#include "physics_test_scene.h"

namespace pp {
namespace {

using test::AddBody;
using test::AddBox;
using test::AddCircle;
using test::kStep;

// Turns v counter-clockwise about the origin: (1, 0) by 90 degrees gives (0, 1).
Vec2 Rotated(Vec2 v, float deg) {
  float c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// A wheel turning on a world hinge at (0, 1.8), with a fruit hinged at its centre one unit to
// the wheel's right, first to the world and then to the wheel.
class PhysicsWheelTest : public testing::Test {
 protected:
  static constexpr Vec2 kCentre{0, 1.8f};
  static constexpr Vec2 kFruitStart{1, 1.8f};

  PhysicsWheelTest() {
    wheel = AddBody(world, BodyType::Dynamic, kCentre, 5);
    AddBox(world, wheel, {2, 2});
    HingeDef hinge;
    hinge.body = wheel;
    hinge.useMotor = true;
    hinge.motor = {90, 10000};
    wheelHinge = world.AddHinge(hinge);
    fruit = AddBody(world, BodyType::Dynamic, kFruitStart, 1);
    AddCircle(world, fruit, 0.3f, true);
    // The same definition serves again for the fruit. Its motor has to be switched off here, or
    // the fruit would inherit the wheel's motor.
    hinge.body = fruit;
    hinge.useMotor = false;
    fruitHinge = world.AddHinge(hinge);
  }

  PhysicsWorld world;
  BodyId wheel, fruit;
  JointId wheelHinge, fruitHinge;
};

TEST_F(PhysicsWheelTest, WheelReachesItsMotorSpeedCounterClockwiseAndStaysOnItsHinge) {
  test::StepFor(world, 1.0f);
  EXPECT_NEAR(world.GetAngularVelocityDeg(wheel), 90, 0.5f);
  // The angle gets a wider margin than the speed, because the motor may need a moment to bring the
  // wheel up to 90 degrees per second.
  EXPECT_NEAR(world.GetAngleDeg(wheel), 90, 3);
  EXPECT_NEAR(world.GetPosition(wheel).x, kCentre.x, 0.01f);
  EXPECT_NEAR(world.GetPosition(wheel).y, kCentre.y, 0.01f);

  // Reversing a running motor must take hold within half a second.
  world.SetMotor(wheelHinge, true, {-45, 10000});
  EXPECT_EQ(world.GetMotor(wheelHinge).speedDeg, -45);
  EXPECT_TRUE(world.IsMotorEnabled(wheelHinge));
  test::StepFor(world, 0.5f);
  EXPECT_NEAR(world.GetAngularVelocityDeg(wheel), -45, 0.5f);
}

TEST_F(PhysicsWheelTest, WorldHingedFruitHangsInPlace) {
  test::StepFor(world, 1.0f);
  EXPECT_NEAR(world.GetPosition(fruit).x, kFruitStart.x, 0.01f);
  EXPECT_NEAR(world.GetPosition(fruit).y, kFruitStart.y, 0.01f);
  // An empty handle as the connected body means that the hinge is anchored to the world.
  EXPECT_FALSE(world.GetConnectedBody(fruitHinge));
}

TEST_F(PhysicsWheelTest, FruitConnectedToTheWheelIsCarriedRoundAndTurnsWithIt) {
  // A motor with a target speed of 0 resists turning between the two bodies. Without it the fruit
  // would be free to swing on its hinge instead of turning with the wheel.
  world.SetMotor(fruitHinge, true, {0, 10000});  // locked to the wheel
  world.SetConnectedBody(fruitHinge, wheel);
  EXPECT_EQ(world.GetConnectedBody(fruitHinge), wheel);
  test::StepFor(world, 1.0f);
  float turned = world.GetAngleDeg(wheel);
  EXPECT_GT(turned, 60);
  // Rotates the starting offset (1, 0) by the angle the wheel really reached, so a slow start of
  // the motor does not upset the check. At 90 degrees the fruit would be at (0, 2.8).
  Vec2 expected = kCentre + Rotated(kFruitStart - kCentre, turned);
  EXPECT_NEAR(world.GetPosition(fruit).x, expected.x, 0.02f);
  EXPECT_NEAR(world.GetPosition(fruit).y, expected.y, 0.02f);
  EXPECT_NEAR(world.GetAngularVelocityDeg(fruit), world.GetAngularVelocityDeg(wheel), 0.5f);

  // The fruit's own motor speed is relative to the wheel.
  world.SetMotor(fruitHinge, true, {30, 10000});
  test::StepFor(world, 0.5f);
  EXPECT_NEAR(world.GetAngularVelocityDeg(fruit), world.GetAngularVelocityDeg(wheel) + 30, 0.5f);
}

// A hinge dies with its own body but outlives the body it is connected to. The fruit's hinge then
// falls back to the world and holds the fruit where it was at that moment.
TEST_F(PhysicsWheelTest, DestroyingTheWheelPinsItsFruitToTheWorld) {
  world.SetConnectedBody(fruitHinge, wheel);
  test::StepFor(world, 0.5f);
  Vec2 where = world.GetPosition(fruit);
  world.DestroyBody(wheel);
  EXPECT_FALSE(world.IsAlive(wheelHinge));
  ASSERT_TRUE(world.IsAlive(fruitHinge));
  EXPECT_FALSE(world.GetConnectedBody(fruitHinge));
  test::StepFor(world, 1.0f);
  EXPECT_NEAR(world.GetPosition(fruit).x, where.x, 0.01f);
  EXPECT_NEAR(world.GetPosition(fruit).y, where.y, 0.01f);

  world.DestroyBody(fruit);
  EXPECT_FALSE(world.IsAlive(fruitHinge));
}

TEST_F(PhysicsWheelTest, FreedFruitFallsAndRefusedHingesChangeNothing) {
  // A body cannot be hinged to itself, nor can a dead body stand on either side. AddHinge answers
  // with an empty handle.
  EXPECT_FALSE(world.AddHinge({.body = fruit, .connected = fruit}));
  BodyId dead = AddBody(world, BodyType::Dynamic, {0, 0});
  world.DestroyBody(dead);
  EXPECT_FALSE(world.AddHinge({.body = dead}));
  EXPECT_FALSE(world.AddHinge({.body = fruit, .connected = dead}));
  // On an existing hinge the same bad partners are ignored, and it stays anchored to the world.
  world.SetConnectedBody(fruitHinge, dead);
  world.SetConnectedBody(fruitHinge, fruit);
  EXPECT_FALSE(world.GetConnectedBody(fruitHinge));

  world.DestroyJoint(fruitHinge);
  EXPECT_FALSE(world.IsAlive(fruitHinge));
  test::StepFor(world, 0.5f);
  // Half a second of free fall covers about 1.2 units, well past the 0.5 asked for.
  EXPECT_LT(world.GetPosition(fruit).y, kFruitStart.y - 0.5f);
}

}  // namespace
}  // namespace pp
