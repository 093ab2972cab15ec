#include "targets/trignometric_tan_movement.h"

#include <cmath>

#include "platform/core/class_builder.h"
#include "platform/core/transform.h"
#include "platform/time/time.h"

namespace pp {

PP_DEFINE_COMPONENT(TrignometricTanMovement)

void TrignometricTanMovement::Describe(ClassBuilder<TrignometricTanMovement>& c) {
  c.Field("Distance", &TrignometricTanMovement::Distance);
  c.Field("MovementFrequency", &TrignometricTanMovement::MovementFrequency);
  c.Field("Moveposition", &TrignometricTanMovement::Moveposition);
  c.Field("startPosition", &TrignometricTanMovement::startPosition);
}

void TrignometricTanMovement::Start() {
  startPosition = transform()->localPosition;
}

void TrignometricTanMovement::Update() {
  const float t = Time::timeSinceLevelLoad();
  Moveposition = startPosition + Vec3{std::tan(t * MovementFrequency.x) * Distance.x,
                                      std::tan(t * MovementFrequency.y) * Distance.y,
                                      std::tan(t * MovementFrequency.z) * Distance.z};
  transform()->localPosition = Moveposition;
}

}  // namespace pp
