// The target wheel: joining the slots, the spin-mode choice by level, the random motor speeds and
// their timing, and the curve played back and forth.
#include <cmath>
#include <set>
#include <vector>

#include "bare_world.h"
#include "platform/anim/animation_curve.h"
#include "platform/components/hinge_joint_2d.h"
#include "platform/components/rigidbody_2d.h"
#include "targets/random_fruits.h"
#include "targets/random_rotation.h"

namespace pp {
namespace {

// Builds wheels with a body, a motorised hinge and optional slots, then reads the motor speed that
// RandomRotation sets on the hinge.
class WheelTest : public BareWorldTest {
 protected:
  RandomRotation* Wheel(std::vector<AnimationCurve> curves = {}, int slots = 0) {
    GameObject* o = Make("Wheel");
    o->AddComponent<Rigidbody2D>();
    // Starts at speed 0; the torque of 5000 is there so that a test can see that speed changes
    // leave it alone.
    o->AddComponent<HingeJoint2D>()->SetMotor({0, 5000});
    for (int i = 0; i < slots; ++i) SlotHolding(*o)->AddComponent<HingeJoint2D>();
    auto* w = o->AddComponent<RandomRotation>();
    // The halves make these speeds recognisable: random draws are whole numbers, so a motor at
    // 150.5 or -150.5 must have got its speed from this list.
    w->RotSpeed = {150.5f, -150.5f};
    w->animationCurves = std::move(curves);
    world.Activate(o);
    return w;
  }
  // A slot of `wheel` that has spawned a target with a body (its RandomFruits stays off, so it
  // spawns nothing more); the target.
  GameObject* SlotHolding(GameObject& wheel) {
    GameObject* slot = Make("Slot", &wheel);
    GameObject* target = Make("Target", slot);
    target->AddComponent<Rigidbody2D>();
    auto* fruits = slot->AddComponent<RandomFruits>();
    fruits->SetEnabled(false);
    // RandomFruits would normally fill this in when it spawns; the hand-made target is registered
    // in its place.
    fruits->content.value = target;
    return target;
  }
  // Holds the value 1 from time 0 to 2, so the motor speed in curve mode is the scale itself, with
  // only its sign changing.
  static AnimationCurve Flat() { return AnimationCurve({{0, 1}, {2, 1}}); }
  float Speed(const RandomRotation& w) { return w.hinge->motor().motorSpeed; }
};

TEST_F(WheelTest, CreateSpinJoinsEverySlotsTargetToTheWheelAfterATenthOfASecond) {
  RandomRotation* w = Wheel({}, 3);
  // Half of the tenth of a second has passed, so the joints must still be unconnected; the next
  // run goes beyond it.
  world.Step(0.05f);
  Transform& wheel = *w->transform();
  for (Transform* slot : wheel.children())
    EXPECT_FALSE(slot->GetChild(0)->gameObject()->GetComponent<HingeJoint2D>()->connectedBody);
  RunFor(0.1f);
  for (Transform* slot : wheel.children())
    EXPECT_EQ(slot->GetChild(0)->gameObject()->GetComponent<HingeJoint2D>()->connectedBody.get(),
              w->GetComponent<Rigidbody2D>());
}

TEST_F(WheelTest, CurveModeIsChosenHalfTheTimeBelowLevel50AndTwoThirdsFrom50) {
  struct Case {
    int level;
    bool curves;
    int low, high;  // curve-mode wheels out of 1200
  };
  // Out of 1200 wheels, half is 600 and two thirds is 800, each allowed 80 either way. A wheel
  // without curves stays in random mode even at level 120.
  for (const Case& c : {Case{49, true, 520, 680}, Case{50, true, 720, 880}, Case{120, false, 0, 0},
                        Case{1, false, 0, 0}}) {
    SCOPED_TRACE(c.level);
    SetLevel(c.level);
    std::vector<RandomRotation*> wheels;
    for (int i = 0; i < 1200; ++i) wheels.push_back(c.curves ? Wheel({Flat(), Flat()}) : Wheel());
    // Long enough for the mode choice a tenth of a second in to have been made on every wheel.
    RunFor(0.15f);
    int curved = 0;
    for (RandomRotation* w : wheels) {
      EXPECT_EQ(w->useCurves, w->typeSpin != 0);
      // A pending RanAng call is the mark of the random mode, so it must be there exactly when
      // curves are not used.
      EXPECT_NE(w->IsInvoking("RanAng"), w->useCurves) << "exactly one mode runs";
      if (!w->useCurves) continue;
      ++curved;
      EXPECT_GE(w->speedCurves, 300);
      EXPECT_LE(w->speedCurves, 499);
      EXPECT_TRUE(w->indexCurves == 0 || w->indexCurves == 1);
    }
    EXPECT_GE(curved, c.low);
    EXPECT_LE(curved, c.high);
    for (RandomRotation* w : wheels) world.Destroy(w->gameObject());
    // The destroyed wheels are cleared out in this frame, before the next case adds its own 1200.
    world.Step(0.05f);
  }
}

TEST_F(WheelTest, RandomSpeedsComeFromMinus299To300WithSlowOnesReplacedFromRotSpeed) {
  RandomRotation* w = Wheel();
  world.Step(0.05f);
  std::set<float> seen;
  int replaced = 0;
  const int n = 30000;
  for (int i = 0; i < n; ++i) {
    // Called directly, without waiting for its delay, to gather many draws quickly. Each of the
    // 600 values is expected about 50 times in 30000 draws, so the end values checked below should
    // all turn up.
    w->RanAng();
    const float s = Speed(*w);
    seen.insert(s);
    if (s == 150.5f || s == -150.5f) {
      ++replaced;
      continue;
    }
    ASSERT_EQ(s, std::floor(s));
    // A draw of exactly 100 or -100 still counts as slow; 101 and -101 are the first to be kept.
    ASSERT_TRUE((s > 100 && s <= 300) || (s < -100 && s >= -299)) << s;
  }
  w->CancelInvoke();
  EXPECT_EQ(w->hinge->motor().maxMotorTorque, 5000) << "the torque is never changed";
  EXPECT_TRUE(seen.count(300) && seen.count(-299) && seen.count(101) && seen.count(-101));
  EXPECT_FALSE(seen.count(-300));
  EXPECT_TRUE(seen.count(150.5f) && seen.count(-150.5f));
  // -100 .. 100 is 201 of the 600 values.
  EXPECT_NEAR(static_cast<double>(replaced) / n, 201.0 / 600, 0.015);
}

TEST_F(WheelTest, RandomMotorChangesATenthOfASecondInAndThenEvery2_2To7_2Seconds) {
  RandomRotation* w = Wheel();
  // A sentinel speed shows the frames in which a new speed was drawn, even one equal to the last.
  constexpr float kSentinel = 12345;
  std::vector<double> changes;
  while (Time::timeAsDouble() < 120) {
    // Written again before each frame, so any other speed after the step was set during that step.
    w->GetComponent<HingeJoint2D>()->SetMotor({kSentinel, 5000});
    world.Step(0.01f);
    if (Speed(*w) != kSentinel) changes.push_back(Time::timeAsDouble());
  }
  // The first change comes at 0.1 s and later gaps are at most about 7.2 s, so 119.9 s leaves room
  // for at least 16 more.
  ASSERT_GE(changes.size(), 17u);
  EXPECT_NEAR(changes[0], 0.1, 0.011);
  for (size_t i = 1; i < changes.size(); ++i) {
    EXPECT_GE(changes[i] - changes[i - 1], 2.2 - 1e-3);
    // A delayed call runs in the first frame at or after its due time, so a gap can be one 0.01 s
    // frame longer than was drawn.
    EXPECT_LE(changes[i] - changes[i - 1], 7.2 + 0.011 + 1e-3);
  }
}

TEST_F(WheelTest, CurveModePlaysTheCurveBackAndForthFlippingTheTurn) {
  RandomRotation* w = Wheel({Flat()});
  // Lets CreateSpin make its own choice first; otherwise it would overwrite the state set by hand
  // below.
  RunFor(0.1f, 0.05f);
  // Curve mode, as CreateSpin chose it with a given scale.
  w->CancelInvoke();
  w->useCurves = true;
  w->typeSpin = 1;
  w->indexCurves = 0;
  w->speedCurves = 300;
  w->timeCurves = 0;
  w->dauCurves = 1;
  std::vector<std::pair<float, float>> track;  // playhead, motor speed
  for (int i = 0; i < 18; ++i) {
    world.Step(0.25f);
    track.emplace_back(w->timeCurves, Speed(*w));
  }
  // Eight steps of 0.25 reach the curve's end at 2, where the speed turns negative in the same
  // frame; eight more lead back to 0, where it turns positive again.
  const std::vector<std::pair<float, float>> expected = {
      {0.25f, 300},  {0.5f, 300},  {0.75f, 300},  {1, 300},     {1.25f, 300},  {1.5f, 300},
      {1.75f, 300},  {2, -300},    {1.75f, -300}, {1.5f, -300}, {1.25f, -300}, {1, -300},
      {0.75f, -300}, {0.5f, -300}, {0.25f, -300}, {0, 300},     {0.25f, 300},  {0.5f, 300}};
  ASSERT_EQ(track.size(), expected.size());
  for (size_t i = 0; i < track.size(); ++i) {
    EXPECT_NEAR(track[i].first, expected[i].first, 1e-4) << i;
    EXPECT_EQ(track[i].second, expected[i].second) << i;
  }
  EXPECT_EQ(w->mot.motorSpeed, 300);
}

TEST_F(WheelTest, ContentFaultsAreLoggedNotFatal) {
  // Slots without a target, with a target without a joint, and an empty RotSpeed list.
  RandomRotation* w = Wheel({}, 0);
  // These slots are added before the first frame, so they are in place when CreateSpin goes
  // through the wheel's children.
  Make("Empty slot", w->gameObject());
  SlotHolding(*w->gameObject());
  w->RotSpeed.clear();
  RunFor(0.2f);
  EXPECT_TRUE(w->IsInvoking("RanAng"));
  // About a third of the draws are slow, some 67 of 200, so the case with no replacement speed to
  // pick from is reached many times.
  for (int i = 0; i < 200; ++i) w->RanAng();
  const float s = Speed(*w);
  EXPECT_TRUE(s >= -299 && s <= 300);
}

}  // namespace
}  // namespace pp
