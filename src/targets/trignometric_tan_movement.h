#pragma once
// Moves its object to startPosition + tan(t x MovementFrequency) x Distance per axis.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace pp {

class TrignometricTanMovement : public Component {
  PP_COMPONENT(TrignometricTanMovement)
 public:
  Vec3 Distance;
  Vec3 MovementFrequency;  // radians per second
  Vec3 Moveposition;       // last computed local position
  Vec3 startPosition;

  void Start() override;
  void Update() override;
};

}  // namespace pp
