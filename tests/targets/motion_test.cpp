// Motion and life-time helpers: movers, rotator, scaler, the spinning knife, self-hiding
// objects and the shelf layout.
#include <cmath>
#include <string>

#include "bare_world.h"
#include "targets/auto_deactive.h"
#include "targets/deactive_me.h"
#include "targets/execute_in_edit.h"
#include "targets/rotate_weapon.h"
#include "targets/trignometric_movement.h"
#include "targets/trignometric_rotation.h"
#include "targets/trignometric_scale.h"
#include "targets/trignometric_tan_movement.h"

namespace pp {
namespace {

constexpr Vec3 kStart{2, -1, 0};

// Each On call builds its own object, so two movers in one test share only the world clock.
class MotionTest : public BareWorldTest {
 protected:
  // The position is set before the component is added and the object activated, so a mover that
  // records its start position finds `at` there. Whatever a test sets on the returned component
  // comes after activation but before the first step.
  template <class T>
  T* On(Vec3 at = kStart) {
    GameObject* o = Make("Mover");
    o->transform().localPosition = at;
    auto* c = o->AddComponent<T>();
    world.Activate(o);
    return c;
  }
  Vec3 Local(const Component* c) const { return c->transform()->localPosition; }
};

// Both movers get the same distances and frequencies, so only the circular flag tells them apart:
// with it y follows the cosine, without it both axes follow the sine.
TEST_F(MotionTest, CircularMovementTracesAUnitCircleAndPlainMovementADiagonal) {
  auto* circle = On<TrignometricMovement>();
  circle->Distance = {1, 1, 0};
  circle->MovementFrequency = {1, 1, 0};
  circle->circular = true;
  auto* line = On<TrignometricMovement>();
  line->Distance = {1, 1, 0};
  line->MovementFrequency = {1, 1, 0};
  for (int i = 0; i < 40; ++i) {
    world.Step(0.1f);
    // The time is read after the step, so it is the time the movers used in the frame just run.
    const float t = Time::timeSinceLevelLoad();
    const Vec3 c = Local(circle) - kStart;
    EXPECT_NEAR(std::hypot(c.x, c.y), 1, 1e-4) << t;
    EXPECT_NEAR(c.x, std::sin(t), 1e-4);
    EXPECT_NEAR(c.y, std::cos(t), 1e-4);
    const Vec3 l = Local(line) - kStart;
    EXPECT_NEAR(l.x, l.y, 1e-5);
    EXPECT_NEAR(l.x, std::sin(t), 1e-4);
    EXPECT_EQ(circle->Moveposition, Local(circle));
  }
  // After 40 frames the start is unchanged: the offset is added to a fixed origin and does not
  // build up.
  EXPECT_EQ(circle->startPosition, kStart);
}

// At t = 1 the x offset is tan(1) * 0.5 = 0.779 and the y offset tan(0.5) * 2 = 1.093. A run
// ending near t = 1.57 would meet the pole of tan, where a tiny time difference breaks the
// tolerance.
TEST_F(MotionTest, TanMovementAddsTangentOffsets) {
  auto* m = On<TrignometricTanMovement>();
  m->Distance = {0.5f, 2, 0};
  m->MovementFrequency = {1, 0.5f, 0};
  RunFor(1.0f, 0.1f);
  const float t = Time::timeSinceLevelLoad();
  EXPECT_NEAR(Local(m).x, kStart.x + std::tan(t) * 0.5f, 1e-4);
  EXPECT_NEAR(Local(m).y, kStart.y + std::tan(t * 0.5f) * 2, 1e-4);
}

TEST_F(MotionTest, RotationRocksAboutTheStartAnglesUnlessLimitOrFrequencyIsZero) {
  auto* still = On<TrignometricRotation>();
  // The angle is set after activation, yet StartRotation must equal it below, so the start is not
  // captured before the first step.
  still->transform()->localEulerAngles = {0, 0, 30};
  still->RotationFrequency = {0, 0, 2};
  auto* rocking = On<TrignometricRotation>();
  rocking->transform()->localEulerAngles = {0, 0, 30};
  rocking->AngleLimit = {0, 0, 15};
  rocking->RotationFrequency = {0, 0, 2};
  RunFor(0.7f, 0.1f);
  const float t = Time::timeSinceLevelLoad();
  EXPECT_EQ(still->transform()->localEulerAngles, (Vec3{0, 0, 30}));
  // At t = 0.7 this is 30 + sin(1.4) * 15, about 44.8 degrees.
  EXPECT_NEAR(rocking->transform()->localEulerAngles.z, 30 + std::sin(2 * t) * 15, 1e-3);
  EXPECT_EQ(rocking->StartRotation, (Vec3{0, 0, 30}));
}

TEST_F(MotionTest, ScalePulsesAboutTheStartScale) {
  auto* s = On<TrignometricScale>();
  s->transform()->localScale = {2, 2, 1};
  s->ScaleLimit = {0.5f, 0.25f, 0};
  s->ScaleFrequency = {3, 3, 0};
  RunFor(0.4f, 0.1f);
  const float t = Time::timeSinceLevelLoad();
  EXPECT_NEAR(s->transform()->localScale.x, 2 + std::sin(3 * t) * 0.5f, 1e-4);
  EXPECT_NEAR(s->transform()->localScale.y, 2 + std::sin(3 * t) * 0.25f, 1e-4);
  // StartRotation holds the start scale here, not an angle.
  EXPECT_EQ(s->StartRotation, (Vec3{2, 2, 1}));
}

TEST_F(MotionTest, RotateWeaponTurnsTwoHundredDegreesASecondClockwise) {
  auto* r = On<RotateWeapon>();
  for (int i = 0; i < 30; ++i) world.Step(0.02f);
  // 30 steps of 0.02 s make 0.6 s, so the angle is -120. It is compared as stored, not wrapped to
  // 240.
  EXPECT_NEAR(r->transform()->localEulerAngles.z, -200 * 0.02f * 30, 1e-3);
}

TEST_F(MotionTest, AutoDeactiveHidesItsObjectEachTimeAfterTimeDeactive) {
  auto* a = On<AutoDeactive>();
  GameObject* o = a->gameObject();
  RunFor(0.25f);
  EXPECT_TRUE(o->activeSelf());
  RunFor(0.1f);
  EXPECT_FALSE(o->activeSelf());
  // Activating again must restart the full delay: the object is still visible 0.25 s later and
  // hidden after 0.35 s.
  o->SetActive(true);
  RunFor(0.25f);
  EXPECT_TRUE(o->activeSelf());
  RunFor(0.1f);
  EXPECT_FALSE(o->activeSelf());

  auto* d = On<DeactiveMe>();
  d->DeactiveMeNow();
  EXPECT_FALSE(d->gameObject()->activeSelf());
}

// The first child is the anchor and keeps its name and place. Child i lands 5 * i to its left at y
// = 1.8, so x is 3 - 5 = -2 and 3 - 10 = -7, whatever position the child had before.
TEST_F(MotionTest, ExecuteInEditLinesUpAndNamesTheShelf) {
  GameObject* shelf = Make("Shelf");
  Make("First", shelf)->transform().localPosition = {3, 0, 0};
  Make("b", shelf)->transform().localPosition = {7, 7, 0};
  Make("c", shelf);
  shelf->AddComponent<ExecuteInEdit>();
  world.Activate(shelf);
  world.Step(0.02f);
  const Transform& t = shelf->transform();
  EXPECT_EQ(t.GetChild(0)->gameObject()->name, "First");
  EXPECT_EQ(t.GetChild(1)->gameObject()->name, "FruitContainer1");
  EXPECT_EQ(t.GetChild(2)->gameObject()->name, "FruitContainer2");
  EXPECT_EQ(t.GetChild(0)->position(), (Vec3{3, 0, 0}));
  EXPECT_EQ(t.GetChild(1)->position(), (Vec3{-2, 1.8f, 0}));
  EXPECT_EQ(t.GetChild(2)->position(), (Vec3{-7, 1.8f, 0}));
}

}  // namespace
}  // namespace pp
