/*
 * Holds no state: the caller owns the playhead, direction, scale and curve index, and passes them
 * in by reference or value.
 */
#include "targets/curve_spin.h"

#include "platform/components/hinge_joint_2d.h"
#include "platform/time/random.h"

namespace pp {

void DrawCurveSpin(const std::vector<AnimationCurve>& curves, int& speedCurves, int& indexCurves) {
  speedCurves = Random::Range(300, 500);
  // The upper bound is excluded, so this is a valid index only if curves is not empty; callers
  // check that first.
  indexCurves = Random::Range(0, static_cast<int>(curves.size()));
}

void AdvanceCurveSpin(HingeJoint2D* hinge, const AnimationCurve& curve, float dt, float& timeCurves,
                      int& dauCurves, int speedCurves) {
  timeCurves += dt * static_cast<float>(dauCurves);
  if (timeCurves >= curve.LastKeyTime())
    dauCurves = -1;
  else if (timeCurves <= curve.FirstKeyTime())
    dauCurves = 1;
  if (!hinge) return;
  JointMotor2D motor = hinge->motor();
  // A curve value of 0.5 at scale 400 while travelling backward gives 0.5 x -400 = -200.
  motor.motorSpeed = curve.Evaluate(timeCurves) * static_cast<float>(speedCurves * dauCurves);
  hinge->SetMotor(motor);
}

}  // namespace pp
