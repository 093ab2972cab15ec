#pragma once
// Turns its object about z by `speedRotate` degrees per second (negative: clockwise).
#include "platform/core/component.h"

namespace pp {

class RotateWeapon : public Component {
  PP_COMPONENT(RotateWeapon)
 public:
  float speedRotate = -200;

  void Update() override;
};

}  // namespace pp
