#pragma once
// The orthographic camera the scene is seen through, and its shake effect.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace pp {

class Camera : public Component {
  PP_COMPONENT(Camera)
 public:
  float orthographicSize = 5;  // half of the view's height, world units
  Color backgroundColor{0.1f, 0.1f, 0.15f, 1};

  // The first enabled camera on an object tagged "MainCamera".
  static Camera* main();
};

// Shakes the view (not the camera's object, so its collider stays put). Several shakes add up.
class CameraShaker : public Component {
  PP_COMPONENT(CameraShaker)
 public:
  Vec2 positionInfluence{0.15f, 0.15f};

  void ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime);
  Vec2 offset() const { return offset_; }
  int activeShakes() const { return static_cast<int>(shakes_.size()); }
  void Update() override;

 private:
  struct Shake {
    float magnitude, roughness, fadeIn, fadeOut, age = 0, tick;
  };
  std::vector<Shake> shakes_;
  Vec2 offset_;
};

}  // namespace pp
