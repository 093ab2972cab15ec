#pragma once
// The curve spin shared by wheels and targets: a playhead runs forward and backward over a speed
// curve, and the hinge's motor speed follows the curve with the sign of the direction of travel.
#include <vector>

#include "platform/anim/animation_curve.h"

namespace pp {

class HingeJoint2D;

// Draws the curve-spin speed scale (300..499) and then the curve in use.
void DrawCurveSpin(const std::vector<AnimationCurve>& curves, int& speedCurves, int& indexCurves);

// One frame of the curve spin: moves the playhead by dt in the direction of travel, turns at the
// curve's ends and writes curve value x speedCurves x direction as the hinge's motor speed.
void AdvanceCurveSpin(HingeJoint2D* hinge, const AnimationCurve& curve, float dt, float& timeCurves,
                      int& dauCurves, int speedCurves);

}  // namespace pp
