/*
 * Start records the rest angles, and Update sets the angles from them and the scene clock.
 */
#include "targets/trignometric_rotation.h"

#include "platform/core/class_builder.h"
#include "platform/core/transform.h"
#include "platform/time/time.h"
#include "targets/wave_offset.h"

namespace pp {

PP_DEFINE_COMPONENT(TrignometricRotation)

void TrignometricRotation::Describe(ClassBuilder<TrignometricRotation>& c) {
  c.Field("AngleLimit", &TrignometricRotation::AngleLimit);
  c.Field("RotationFrequency", &TrignometricRotation::RotationFrequency);
  c.Field("FinalRotation", &TrignometricRotation::FinalRotation);
  c.Field("StartRotation", &TrignometricRotation::StartRotation);
}

void TrignometricRotation::Start() {
  StartRotation = transform()->localEulerAngles;
}

void TrignometricRotation::Update() {
  // Both vectors must be non-zero, but one axis is enough; the other axes are then rewritten to
  // their start angles each frame.
  if (AngleLimit.ApproxEquals({}) || RotationFrequency.ApproxEquals({})) return;
  // With a limit of 30 and a frequency of 2, the offset peaks at +30 when t is about 0.785.
  FinalRotation =
      StartRotation + WaveOffset(Time::timeSinceLevelLoad(), RotationFrequency, AngleLimit);
  transform()->localEulerAngles = FinalRotation;
}

}  // namespace pp
