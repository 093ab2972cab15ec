/*
 * Start records the rest position, and Update offsets it by a tangent of the scene clock.
 */
#include "targets/trignometric_tan_movement.h"

#include "platform/core/class_builder.h"
#include "platform/core/transform.h"
#include "platform/time/time.h"
#include "targets/wave_offset.h"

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
  // Tangent has no upper limit: at frequency 1 and Distance 1 the offset is about 14 at t = 1.5
  // and about -34 at t = 1.6, so the object jumps sides.
  Moveposition = startPosition +
                 WaveOffset(Time::timeSinceLevelLoad(), MovementFrequency, Distance, Tan, Tan, Tan);
  transform()->localPosition = Moveposition;
}

}  // namespace pp
