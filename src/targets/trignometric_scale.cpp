/*
 * Start records the rest scale, and Update sets the scale from it and the scene clock.
 */
#include "targets/trignometric_scale.h"

#include "platform/core/class_builder.h"
#include "platform/core/transform.h"
#include "platform/time/time.h"
#include "targets/wave_offset.h"

namespace pp {

PP_DEFINE_COMPONENT(TrignometricScale)

void TrignometricScale::Describe(ClassBuilder<TrignometricScale>& c) {
  c.Field("ScaleLimit", &TrignometricScale::ScaleLimit);
  c.Field("ScaleFrequency", &TrignometricScale::ScaleFrequency);
  c.Field("FinalScale", &TrignometricScale::FinalScale);
  c.Field("StartRotation", &TrignometricScale::StartRotation);
}

void TrignometricScale::Start() {
  StartRotation = transform()->localScale;
}

void TrignometricScale::Update() {
  // The limit is added, not multiplied: a start scale of 1 with limit 0.2 swings between 0.8 and
  // 1.2.
  FinalScale = StartRotation + WaveOffset(Time::timeSinceLevelLoad(), ScaleFrequency, ScaleLimit);
  transform()->localScale = FinalScale;
}

}  // namespace pp
