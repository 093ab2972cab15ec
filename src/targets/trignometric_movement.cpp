/*
 * Start records the rest position, and Update recomputes the place from it and the scene clock.
 */
#include "targets/trignometric_movement.h"

#include "platform/core/class_builder.h"
#include "platform/core/transform.h"
#include "platform/time/time.h"
#include "targets/wave_offset.h"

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
  // Adding to the fixed start, not the current position, prevents drift. With Distance.y = 2, a
  // circular mover is 2 above its start at t = 0, while a sine one is exactly at it.
  Moveposition = startPosition + WaveOffset(Time::timeSinceLevelLoad(), MovementFrequency, Distance,
                                            Sin, circular ? Cos : Sin);
  transform()->localPosition = Moveposition;
}

}  // namespace pp
