#pragma once
// Demo scene: throws a copy of a body up into the spinning wheel on every tap or button click.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace pp {

class GameObject;

class DemoThrower : public Component {
  PP_COMPONENT(DemoThrower)
 public:
  Ref<GameObject> projectile;  // template of the thrown body
  Vec3 spawnAt{0, -3, 0};
  float force = 900;
  int thrown = 0;

  void Throw();
  void Update() override;
};

}  // namespace pp
