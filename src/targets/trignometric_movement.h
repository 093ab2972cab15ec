#pragma once
// Moves its object about its start position: sin(t x MovementFrequency) x Distance per axis
// (cos on y when `circular`, which with equal x and y frequencies traces an ellipse), t being
// the time since the scene was loaded.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace pp {

class TrignometricMovement : public Component {
  PP_COMPONENT(TrignometricMovement)
 public:
  Vec3 Distance;
  Vec3 MovementFrequency;  // radians per second
  Vec3 Moveposition;       // last computed local position
  Vec3 startPosition;
  bool circular = false;

  void Start() override;
  void Update() override;
};

}  // namespace pp
