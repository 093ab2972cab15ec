#include "targets/trignometric_movement.h"

#include <cmath>

#include "platform/core/class_builder.h"
#include "platform/core/transform.h"
#include "platform/time/time.h"

namespace pp {

PP_DEFINE_COMPONENT(TrignometricMovement)

void TrignometricMovement::Describe(ClassBuilder<TrignometricMovement>& c) {
  c.Field("Distance", &TrignometricMovement::Distance);
  c.Field("MovementFrequency", &TrignometricMovement::MovementFrequency);
  c.Field("Moveposition", &TrignometricMovement::Moveposition);
  c.Field("startPosition", &TrignometricMovement::startPosition);
  c.Field("circular", &TrignometricMovement::circular);
}

void TrignometricMovement::Start() {
  startPosition = transform()->localPosition;
}

void TrignometricMovement::Update() {
  const float t = Time::timeSinceLevelLoad();
  const float y = t * MovementFrequency.y;
  Moveposition = {startPosition.x + std::sin(t * MovementFrequency.x) * Distance.x,
                  startPosition.y + (circular ? std::cos(y) : std::sin(y)) * Distance.y,
                  startPosition.z + std::sin(t * MovementFrequency.z) * Distance.z};
  transform()->localPosition = Moveposition;
}

}  // namespace pp
