// Trigger-enter contacts, layer filtering, and changing the world right after a step.
#include <gtest/gtest.h>

#include <string>

#include "physics_test_scene.h"

namespace pp {
namespace {

using test::AddBody;
using test::AddBox;
using test::AddCircle;
using test::Enters;
using test::kStep;

// A trigger box at the origin and a dynamic circle that is moved onto and off it.
class PhysicsTriggerTest : public testing::Test {
 protected:
  // The ball starts at x = 5, well clear of the zone, which ends at x = 0.5. The one step run here
  // lets the world see the pair apart, so the first move to the origin in a test counts as a new
  // touch.
  PhysicsTriggerTest() {
    zoneBody = AddBody(world, BodyType::Static, {0, 0});
    zone = AddBox(world, zoneBody, {1, 1}, true);
    ball = AddBody(world, BodyType::Dynamic, {5, 0});
    ballCollider = AddCircle(world, ball, 0.25f);
    world.Step(kStep);
  }
  // Teleports the ball, runs one step and returns the zone and ball enters of that step alone.
  // Enters are new touches, so 0 can mean either apart or still touching.
  int StepAt(Vec2 p) {
    world.SetTransform(ball, p, 0);
    world.Step(kStep);
    return Enters(world, zone, ballCollider);
  }

  // Without gravity the ball stays where a test puts it, and it can come to rest and sleep in
  // mid-air.
  PhysicsWorld world{{0, 0}};
  BodyId zoneBody, ball;
  ColliderId zone, ballCollider;
};

TEST_F(PhysicsTriggerTest, ReportedOncePerTouchAndAgainAfterSeparating) {
  EXPECT_EQ(StepAt({0, 0}), 1);
  EXPECT_EQ(StepAt({0.1f, 0}), 0);  // still touching
  EXPECT_EQ(StepAt({0, 0}), 0);
  EXPECT_EQ(StepAt({5, 0}), 0);
  EXPECT_EQ(StepAt({0, 0}), 1);
  // Enters counts one pair; the list size shows that no other contact was reported beside it.
  EXPECT_EQ(world.TriggerEnters().size(), 1u);
}

TEST_F(PhysicsTriggerTest, ContactCarriesBothCollidersAndTheirUserData) {
  ColliderDef def;
  def.radius = 0.25f;
  def.userData = 77;
  ColliderId tagged = world.AddCollider(ball, def);
  // With the first collider gone, the tagged one is all the ball has, so the step yields exactly
  // one contact.
  world.DestroyCollider(ballCollider);
  StepAt({0, 0});
  ASSERT_EQ(world.TriggerEnters().size(), 1u);
  const TriggerContact& c = world.TriggerEnters()[0];
  // The order of a and b is not relied on: the test finds the zone's side first, then reads the id
  // and user data of the opposite side.
  bool zoneFirst = c.a == zone;
  EXPECT_EQ(zoneFirst ? c.b : c.a, tagged);
  EXPECT_EQ(zoneFirst ? c.userDataB : c.userDataA, 77u);
  EXPECT_EQ(world.GetBody(tagged), ball);
}

// At 5 units per second the body moves 0.1 per step, so it cannot jump over the zone, which is 1
// high. The 100 steps carry it from y = 3 to about -7, through the zone and out below.
TEST_F(PhysicsTriggerTest, FallingBodyCrossesTheZoneOnce) {
  BodyId falling = AddBody(world, BodyType::Dynamic, {0.2f, 3});
  ColliderId fallingCollider = AddCircle(world, falling, 0.1f);
  world.SetVelocity(falling, {0, -5});
  int enters = 0;
  for (int i = 0; i < 100; ++i) {
    world.Step(kStep);
    enters += Enters(world, zone, fallingCollider);
  }
  EXPECT_LT(world.GetPosition(falling).y, -3);
  EXPECT_EQ(enters, 1);
}

TEST_F(PhysicsTriggerTest, DisabledColliderStopsNewContactsAndReportsAgainWhenReEnabled) {
  world.SetColliderEnabled(zone, false);
  EXPECT_FALSE(world.IsColliderEnabled(zone));
  EXPECT_EQ(StepAt({0, 0}), 0);
  EXPECT_EQ(StepAt({5, 0}), 0);
  EXPECT_EQ(StepAt({0, 0}), 0);
  world.SetColliderEnabled(zone, true);  // while overlapping
  // The ball has not moved since the last step, so the enter can come only from switching the zone
  // back on.
  world.Step(kStep);
  EXPECT_EQ(Enters(world, zone, ballCollider), 1);
}

TEST_F(PhysicsTriggerTest, DestroyedColliderStopsContacts) {
  world.DestroyCollider(zone);
  EXPECT_FALSE(world.IsAlive(zone));
  EXPECT_EQ(StepAt({0, 0}), 0);
  EXPECT_TRUE(world.TriggerEnters().empty());
}

// Three times the ball is left to fall asleep, then a trigger reaches it in a different way: newly
// created, enabled again, or moved there with its static body. Each must be reported in the very
// next step, though the ball itself does nothing.
TEST_F(PhysicsTriggerTest, SleepingBodyMeetsANewOrReEnabledTrigger) {
  world.SetTransform(ball, {3, 0}, 0);
  test::StepFor(world, 2.0f);  // long enough to fall asleep
  BodyId other = AddBody(world, BodyType::Static, {3, 0});
  ColliderId late = AddBox(world, other, {1, 1}, true);
  world.Step(kStep);
  EXPECT_EQ(Enters(world, late, ballCollider), 1);

  world.SetColliderEnabled(late, false);
  // The wait with the trigger disabled ends the old contact and lets the ball sleep again before
  // the next change.
  test::StepFor(world, 2.0f);
  world.SetColliderEnabled(late, true);
  world.Step(kStep);
  EXPECT_EQ(Enters(world, late, ballCollider), 1);

  // The trigger must first leave, since bringing it back counts as an enter only if the earlier
  // touch has ended.
  world.SetTransform(other, {-3, 0}, 0);
  test::StepFor(world, 2.0f);
  world.SetTransform(other, {3, 0}, 0);  // a static trigger moved onto the sleeping ball
  world.Step(kStep);
  EXPECT_EQ(Enters(world, late, ballCollider), 1);
}

TEST_F(PhysicsTriggerTest, TurningATriggerSolidEndsItsReports) {
  world.SetTrigger(zone, false);
  EXPECT_FALSE(world.IsTrigger(zone));
  EXPECT_EQ(StepAt({0, 0}), 0);  // solid against solid: a collision, not a trigger
  world.SetTrigger(ballCollider, true);
  // The ball turned into a trigger while at the zone, so it is moved away first; the return is
  // then a clean new touch.
  EXPECT_EQ(StepAt({5, 0}), 0);
  EXPECT_EQ(StepAt({0, 0}), 1);  // a trigger ball against a solid zone
}

// The mover carries the trigger circle and the other body the solid box; expected is the sum of
// enters over the whole run, not for one step.
struct PairCase {
  std::string name;
  BodyType mover, other;
  int expected;
};

class PhysicsTriggerPairTest : public testing::TestWithParam<PairCase> {};

// The physics library never lets two non-dynamic bodies touch, triggers included.
TEST_P(PhysicsTriggerPairTest, ReportsForPairsWithADynamicBody) {
  const PairCase& c = GetParam();
  PhysicsWorld world({0, 0});
  BodyId mover = AddBody(world, c.mover, {-3, 0});
  BodyId other = AddBody(world, c.other, {0, 0});
  ColliderId trigger = AddCircle(world, mover, 0.3f, true);
  ColliderId solid = AddBox(world, other, {1, 1});
  // 50 steps at 6 units per second take the mover from x = -3 to about 3, right across the box
  // between -0.5 and 0.5, so a reported pair enters once and also separates.
  world.SetVelocity(mover, {6, 0});
  int enters = 0;
  for (int i = 0; i < 50; ++i) {
    world.Step(kStep);
    enters += Enters(world, trigger, solid);
  }
  EXPECT_EQ(enters, c.expected);
}

// The name of each case becomes part of the test name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    BodyTypes, PhysicsTriggerPairTest,
    testing::Values(PairCase{"DynamicStatic", BodyType::Dynamic, BodyType::Static, 1},
                    PairCase{"DynamicKinematic", BodyType::Dynamic, BodyType::Kinematic, 1},
                    PairCase{"DynamicDynamic", BodyType::Dynamic, BodyType::Dynamic, 1},
                    PairCase{"KinematicDynamic", BodyType::Kinematic, BodyType::Dynamic, 1},
                    PairCase{"KinematicStatic", BodyType::Kinematic, BodyType::Static, 0},
                    PairCase{"KinematicKinematic", BodyType::Kinematic, BodyType::Kinematic, 0}),
    [](const testing::TestParamInfo<PairCase>& info) { return info.param.name; });

// The pair may touch only if each mask has the bit of the other's layer; one refusal is enough to
// keep them apart.
struct LayerCase {
  std::string name;
  uint32_t maskOfBoxLayer, maskOfGroundLayer;
  bool collide;
};

class PhysicsLayerTest : public testing::TestWithParam<LayerCase> {};

constexpr int kGroundLayer = 3;
constexpr int kBoxLayer = 8;

TEST_P(PhysicsLayerTest, PairTouchesOnlyWhenBothMasksAllowIt) {
  const LayerCase& c = GetParam();
  // The default gravity is kept here: it presses the box onto the ground, or pulls it through when
  // the layers are filtered.
  PhysicsWorld world;
  world.SetLayerCollisionMask(kBoxLayer, c.maskOfBoxLayer);
  world.SetLayerCollisionMask(kGroundLayer, c.maskOfGroundLayer);
  BodyId ground = AddBody(world, BodyType::Static, {0, -0.5f});
  AddBox(world, ground, {10, 1}, false, kGroundLayer);
  // The trigger lies below the ground, from y = -2.5 to -1.5, on the same layer. A box that falls
  // through the ground must also cross it, which shows that the masks filter triggers as well as
  // solid contacts.
  ColliderId zone =
      AddBox(world, AddBody(world, BodyType::Static, {0, -2}), {10, 1}, true, kGroundLayer);
  BodyId box = AddBody(world, BodyType::Dynamic, {0, 0.5f});
  ColliderId boxCollider = AddBox(world, box, {1, 1}, false, kBoxLayer);
  int enters = 0;
  for (int i = 0; i < 50; ++i) {
    world.Step(kStep);
    enters += Enters(world, zone, boxCollider);
  }
  if (c.collide) {
    EXPECT_NEAR(world.GetPosition(box).y, 0.5f, 0.05f);  // resting on the ground
  } else {
    EXPECT_LT(world.GetPosition(box).y, -3);  // fell through ground and zone
    EXPECT_EQ(enters, 0);
  }
}

// Clears a single bit: Without(3) is kAllLayers with bit 3 (value 8) taken out. The layer must be
// from 0 to 31 for the shift to be defined.
constexpr uint32_t Without(int layer) {
  return kAllLayers & ~(1u << layer);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, PhysicsLayerTest,
    testing::Values(LayerCase{"Default", kAllLayers, kAllLayers, true},
                    LayerCase{"OnlyEachOther", 1u << kGroundLayer, 1u << kBoxLayer, true},
                    LayerCase{"BoxLayerRefuses", Without(kGroundLayer), kAllLayers, false},
                    LayerCase{"GroundLayerRefuses", kAllLayers, Without(kBoxLayer), false},
                    LayerCase{"BothRefuse", Without(kGroundLayer), Without(kBoxLayer), false}),
    [](const testing::TestParamInfo<LayerCase>& info) { return info.param.name; });

TEST(PhysicsLayers, TriggersIgnoreExcludedLayers) {
  PhysicsWorld world({0, 0});
  // One call changes both masks, so the exclusion holds whichever layer is asked first.
  world.SetLayersCollide(2, 5, false);
  EXPECT_EQ(world.GetLayerCollisionMask(2), Without(5));
  EXPECT_EQ(world.GetLayerCollisionMask(5), Without(2));
  ColliderId zone = AddBox(world, AddBody(world, BodyType::Static, {0, 0}), {1, 1}, true, 2);
  BodyId ball = AddBody(world, BodyType::Dynamic, {0, 0});
  ColliderId ballCollider = AddCircle(world, ball, 0.2f, false, 5);
  world.Step(kStep);
  EXPECT_EQ(Enters(world, zone, ballCollider), 0);
  // The two shapes have overlapped since they were made. The enter in the next step shows that a
  // mask change reaches existing colliders without either body moving.
  world.SetLayersCollide(2, 5, true);
  world.Step(kStep);
  EXPECT_EQ(Enters(world, zone, ballCollider), 1);
}

TEST(PhysicsLayers, ChangingALayerAtRunTimeRefiltersRestingBodies) {
  PhysicsWorld world;
  world.SetLayersCollide(0, 8, false);
  AddBox(world, AddBody(world, BodyType::Static, {0, -0.5f}), {10, 1});
  BodyId piece = AddBody(world, BodyType::Dynamic, {0, 0.5f});
  ColliderId pieceCollider = AddBox(world, piece, {1, 1});
  test::StepFor(world, 2.0f);  // rests, then sleeps, on layer 0
  EXPECT_NEAR(world.GetPosition(piece).y, 0.5f, 0.05f);
  // The ground stays on layer 0, which was barred from layer 8 at the start. The change must drop
  // the contact the piece rests on and wake it, or it would hang in place.
  world.SetLayer(pieceCollider, 8);
  EXPECT_EQ(world.GetLayer(pieceCollider), 8);
  test::StepFor(world, 1.0f);
  EXPECT_LT(world.GetPosition(piece).y, -1);
}

TEST(PhysicsAfterStep, HandlersMayCreateDestroyAndRetypeAnything) {
  PhysicsWorld world;
  BodyId zoneBody = AddBody(world, BodyType::Static, {0, 0});
  ColliderId zone = AddBox(world, zoneBody, {6, 1}, true);
  // The bodies stand 1 apart from x = -2.5 to 2.5, inside a zone 6 wide, and with radius 0.3 they
  // do not touch each other. Two colliders on each of six bodies give 12 contacts in the first
  // step.
  for (int i = 0; i < 6; ++i) {
    BodyId b = AddBody(world, BodyType::Dynamic, {-2.5f + i, 0});
    AddCircle(world, b, 0.3f);
    AddBox(world, b, {0.2f, 0.2f});  // a second collider: two contacts for one body
  }
  world.Step(kStep);
  size_t handled = 0;
  for (int round = 0; round < 3; ++round) {
    // The handlers below add and remove bodies during this loop, so the contacts being walked must
    // stay valid until the next Step.
    for (const TriggerContact& c : world.TriggerEnters()) {
      ColliderId other = c.a == zone ? c.b : c.a;
      BodyId body = world.GetBody(other);  // empty if an earlier contact destroyed it
      // Counted before the alive check, so the second contact of a body already destroyed is
      // included; that is how the first round reaches 12.
      ++handled;
      if (!world.IsAlive(body)) continue;
      world.SetBodyType(body, BodyType::Kinematic);
      world.SetBodyType(body, BodyType::Dynamic);
      world.DestroyCollider(other);
      // The position has to be read before DestroyBody below ends the old body.
      BodyId spawned = AddBody(world, BodyType::Dynamic, world.GetPosition(body));
      AddCircle(world, spawned, 0.3f);
      world.DestroyBody(body);
    }
    world.Step(kStep);
  }
  EXPECT_GE(handled, 12u);
  // Each destroyed body was replaced by exactly one new one, so six bodies and the zone's remain
  // after every round.
  EXPECT_EQ(world.BodyCount(), 7u);
}

}  // namespace
}  // namespace pp
