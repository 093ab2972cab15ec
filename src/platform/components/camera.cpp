/*
 * Finds the main camera by its tag and computes a shake offset from any number of overlapping
 * shakes. ShakeOnce adds a shake; each Update ages them all, sums their waves, drops the finished
 * ones and stores the scaled sum as the offset.
 */
#include "platform/components/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/class_builder.h"
#include "platform/core/world.h"
#include "platform/time/time.h"

namespace pp {

PP_DEFINE_COMPONENT(Camera)

void Camera::Describe(ClassBuilder<Camera>& c) {
  c.Field("orthographicSize", &Camera::orthographicSize);
  c.Field("backgroundColor", &Camera::backgroundColor);
}

// Null without a current world. The cast relies on the search being limited to this class's type.
Camera* Camera::main() {
  World* w = World::current();
  if (!w) return nullptr;
  return static_cast<Camera*>(w->FindFirstWhere(
      StaticType(), [](const Component& c) { return c.gameObject()->CompareTag("MainCamera"); }));
}

PP_DEFINE_COMPONENT(CameraShaker)

void CameraShaker::Describe(ClassBuilder<CameraShaker>& c) {
  c.Field("positionInfluence", &CameraShaker::positionInfluence);
  c.Op("ShakeOnce", &CameraShaker::ShakeOnce);
}

void CameraShaker::ShakeOnce(float magnitude, float roughness, float fadeInTime,
                             float fadeOutTime) {
  // The last value is the starting wave position, 13.7 per shake already running: a third one
  // starts at 27.4, so shakes begun together do not move in step.
  shakes_.push_back({magnitude, roughness, fadeInTime, fadeOutTime, 0,
                     static_cast<float>(shakes_.size()) * 13.7f});
}

void CameraShaker::Update() {
  float dt = Time::deltaTime();
  Vec2 sum;
  for (Shake& s : shakes_) {
    s.age += dt;
    s.tick += dt * s.roughness;
    // With magnitude 2, fade-in 0.1 and fade-out 0.4, age 0.05 gives in = 0.5 and age 0.3 gives
    // out = 0.5, so the amount is 1 both times. During the fade-in outT is negative and out
    // exceeds 1, so min() picks in. The tests for zero avoid a division by zero.
    float in = s.fadeIn > 0 ? std::min(1.0f, s.age / s.fadeIn) : 1.0f;
    float outT = s.age - s.fadeIn;
    float out = s.fadeOut > 0 ? std::max(0.0f, 1.0f - outT / s.fadeOut) : (outT > 0 ? 0.0f : 1.0f);
    float amount = s.magnitude * std::min(in, out);
    // Two incommensurate waves per axis read as noise without drawing random numbers.
    sum.x += amount * (std::sin(s.tick * 1.7f) * 0.6f + std::sin(s.tick * 3.1f + 1.3f) * 0.4f);
    // The weights 0.6 and 0.4 add up to 1, so one shake never moves an axis by more than its
    // amount.
    sum.y += amount * (std::sin(s.tick * 2.3f + 0.7f) * 0.6f + std::sin(s.tick * 4.3f) * 0.4f);
  }
  // Removed after summing; a shake with a fade-out has already reached 0 by then, so dropping it
  // causes no jump.
  std::erase_if(shakes_, [](const Shake& s) { return s.age >= s.fadeIn + s.fadeOut; });
  // Replaced at each update, not added to, so shakes leave no lasting drift.
  offset_ = {sum.x * positionInfluence.x, sum.y * positionInfluence.y};
}

}  // namespace pp
