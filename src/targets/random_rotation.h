#pragma once
// On a target wheel: 0.1 s after it starts, joins every slot's fruit or bomb to the wheel's body
// and fixes the spin mode for the wheel's life: random motor speeds every 2.2 to 7.2 s, or a
// speed curve played back and forth (more often from level 50).
#include <vector>

#include "platform/components/asset_traits.h"
#include "platform/components/hinge_joint_2d.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pp {

class RandomRotation : public Component {
  PP_COMPONENT(RandomRotation)
 public:
  Ref<HingeJoint2D> hinge;
  JointMotor2D mot;
  std::vector<float> RotSpeed;  // used when a drawn speed lies within -100..100
  std::vector<AnimationCurve> animationCurves;
  bool useCurves = false;
  int indexCurves = 0;
  int dauCurves = 1;
  float timeCurves = 0;
  int speedCurves = 0;
  int typeSpin = 0;  // 0 random-motor mode, otherwise curve mode

  void Start() override;
  void Update() override;
  void CreateSpin();
  void RanAng();
  void Invokes();
};

}  // namespace pp
