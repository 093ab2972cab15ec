#pragma once
// Rocks its object: local angles = StartRotation + sin(t x RotationFrequency) x AngleLimit per
// axis; a zero limit or frequency leaves the object alone.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace pp {

class TrignometricRotation : public Component {
  PP_COMPONENT(TrignometricRotation)
 public:
  Vec3 AngleLimit;  // degrees
  Vec3 RotationFrequency;
  Vec3 FinalRotation;  // last computed local angles
  Vec3 StartRotation;

  void Start() override;
  void Update() override;
};

}  // namespace pp
