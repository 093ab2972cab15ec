#pragma once
// Pulses its object: local scale = start scale + sin(t x ScaleFrequency) x ScaleLimit per axis.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace pp {

class TrignometricScale : public Component {
  PP_COMPONENT(TrignometricScale)
 public:
  Vec3 ScaleLimit;
  Vec3 ScaleFrequency;
  Vec3 FinalScale;     // last computed local scale
  Vec3 StartRotation;  // the local scale at start

  void Start() override;
  void Update() override;
};

}  // namespace pp
