/*
 * Drives bodies, colliders and hinges through a World that steps a PhysicsSystem, and checks what
 * comes back to the game objects: trigger callbacks, velocities and transforms. Objects are built
 * and configured first, then activated, then stepped, and the expected positions follow from the
 * 0.02 second step. Changes run both ways, since bodies move their objects and moved objects or
 * parents carry their bodies along. The last test leaves the physics system out to check that body
 * calls then have no effect.
 */
#include <gtest/gtest.h>

#include "platform/components/collider_2d.h"
#include "platform/components/hinge_joint_2d.h"
#include "platform/components/physics_system.h"
#include "platform/components/rigidbody_2d.h"
#include "platform/core/class_builder.h"
#include "platform/core/wiring_log.h"
#include "platform/core/world.h"
#include "platform/time/time.h"

namespace pp {
namespace {

// Records every trigger-enter it receives, with the other object's name.
class ContactLog : public Component {
  PP_COMPONENT(ContactLog)
 public:
  std::vector<std::string> seen;
  bool disableOtherCollider = false;
  // The name is recorded before the collider is switched off, and the switch happens inside the
  // callback, while the contact is still being reported.
  void OnTriggerEnter2D(Collider2D& other) override {
    seen.push_back(other.gameObject()->name);
    if (disableOtherCollider) other.SetEnabled(false);
  }
};
PP_DEFINE_COMPONENT(ContactLog)
void ContactLog::Describe(ClassBuilder<ContactLog>&) {}

class PhysicsComponentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    world.AddSystem(std::make_unique<PhysicsSystem>());
  }
  // Gravity is off so that only the velocities and forces a test applies move the body. Activation
  // comes last, once body type and trigger flag are set.
  GameObject* Body(const char* name, Vec3 at, RigidbodyType2D type, bool trigger) {
    GameObject* o = world.CreateObject(name);
    o->transform().localPosition = at;
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->bodyType = type;
    rb->gravityScale = 0;
    o->AddComponent<CircleCollider2D>()->isTrigger = trigger;
    o->AddComponent<ContactLog>();
    world.Activate(o);
    return o;
  }
  // Fifty steps make one second of game time.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step(0.02f);
  }
  World world;
};

TEST_F(PhysicsComponentsTest, TriggerEnterReachesBothObjectsOnceAndHandlersMayDisableColliders) {
  GameObject* knife = Body("knife", {0, -3, 0}, RigidbodyType2D::Dynamic, true);
  GameObject* fruit = Body("fruit", {0, 0, 0}, RigidbodyType2D::Kinematic, true);
  knife->GetComponent<ContactLog>()->disableOtherCollider =
      true;  // as a knife greys out a cut fruit
  Steps(1);
  knife->GetComponent<Rigidbody2D>()->SetVelocity({0, 20});
  // At 20 units a second the knife moves 0.4 a step, so 30 steps carry it 12 units, from y -3 to
  // about 9: right through the fruit and out again. One entry in each log therefore means one
  // enter for the whole pass.
  Steps(30);
  EXPECT_EQ(knife->GetComponent<ContactLog>()->seen, std::vector<std::string>{"fruit"});
  EXPECT_EQ(fruit->GetComponent<ContactLog>()->seen, std::vector<std::string>{"knife"});
  EXPECT_FALSE(fruit->GetComponent<CircleCollider2D>()->enabled());
}

TEST_F(PhysicsComponentsTest, ContinuousForceAddsForceTimesStepOverMassAndObjectsFollowBodies) {
  GameObject* o = Body("knife", {0, -2.5f, 0}, RigidbodyType2D::Kinematic, true);
  auto* rb = o->GetComponent<Rigidbody2D>();
  Steps(1);
  rb->SetBodyType(RigidbodyType2D::Dynamic);
  rb->AddForce({0, 1300}, ForceMode2D::Force);
  Steps(1);
  // 1300 * 0.02 / 1 gives 26 units a second.
  EXPECT_NEAR(rb->velocity().y, 1300 * 0.02f / 1.0f, 1e-3f);
  Steps(10);
  // The force counts for one step only, so the speed stays 26 over 11 steps, the one above and
  // these ten: -2.5 + 5.72 = 3.22.
  EXPECT_NEAR(o->transform().position().y, -2.5f + 26 * 0.02f * 11, 1e-2f);
  // Moving the object from code moves the body at the next step.
  o->transform().localEulerAngles.z = -20;
  Steps(1);
  EXPECT_NEAR(o->transform().eulerAngles().z, -20, 1e-3f);
}

TEST_F(PhysicsComponentsTest, CopiesOfHingedBodiesConnectToTheCopiedWheel) {
  GameObject* wheel = world.CreateObject("wheel");
  wheel->AddComponent<Rigidbody2D>()->gravityScale = 0;
  auto* axle = wheel->AddComponent<HingeJoint2D>();
  axle->useMotor = true;
  axle->SetMotor({180, 100000});
  GameObject* slot = world.CreateObject("slot", wheel);
  slot->transform().localPosition = {1, 0, 0};
  slot->AddComponent<Rigidbody2D>()->gravityScale = 0;
  // This link points inside the copied tree, so the copy has to be led to its own wheel; a plain
  // pointer copy would tie it to the template's.
  slot->AddComponent<HingeJoint2D>()->connectedBody = wheel->GetComponent<Rigidbody2D>();
  world.Activate(world.templateRoot());  // stays inactive: a template
  wheel->transform().SetParent(&world.templateRoot()->transform(), false);
  world.Activate(wheel);
  GameObject* copy = world.Instantiate(*wheel, {0, 1.8f, 0}, {});
  GameObject* copySlot = copy->transform().GetChild(0)->gameObject();
  EXPECT_EQ(copySlot->GetComponent<HingeJoint2D>()->connectedBody.get(),
            copy->GetComponent<Rigidbody2D>());
  Steps(50);  // one second at 180 degrees per second
  // Half a turn takes the slot from x 1 to x -1 at the wheel's height of 1.8, whichever way the
  // motor turns.
  Vec3 p = copySlot->transform().position();
  EXPECT_NEAR(p.x, -1, 0.15f);
  EXPECT_NEAR(p.y, 1.8f, 0.15f);
}

TEST_F(PhysicsComponentsTest, AHingeHeldToTheWorldFollowsItsBodyWhenAParentMovesIt) {
  GameObject* slot = world.CreateObject("slot");
  GameObject* fruit = world.CreateObject("fruit", slot);
  fruit->AddComponent<Rigidbody2D>()->gravityScale = 0;
  // No connected body is set, so the hinge holds the fruit to the world rather than to the slot
  // that moves it.
  fruit->AddComponent<HingeJoint2D>();
  world.Activate(slot);
  Steps(2);
  for (int i = 1; i <= 50; ++i) {  // the slot is animated upwards, as a toss slot is
    slot->transform().localPosition = {0, i * 0.05f, 0};
    Steps(1);
  }
  // 50 moves of 0.05 add up to 2.5.
  EXPECT_NEAR(fruit->transform().position().y, 2.5f, 1e-3f);
  Steps(25);  // and stays where it was carried
  EXPECT_NEAR(fruit->transform().position().y, 2.5f, 1e-3f);
}

TEST(RigidbodyWithoutPhysics, ASceneWithoutAPhysicsSystemIsLoggedOnceAndNothingMoves) {
  Time::Reset();
  World bare;
  GameObject* o = bare.CreateObject("Loose");
  auto* rb = o->AddComponent<Rigidbody2D>();
  // The count may already hold messages from elsewhere, so only its growth is checked.
  const size_t missing = MissingWiringCount();
  bare.Activate(o);
  rb->SetVelocity({1, 2});
  rb->AddForce({3, 4}, ForceMode2D::Impulse);
  EXPECT_EQ(MissingWiringCount(), missing + 1) << "logged once, not once a call";
  EXPECT_EQ(rb->velocity().x, 0.0f);
}

}  // namespace
}  // namespace pp
