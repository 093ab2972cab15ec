#pragma once
// The offset the periodic movers add to a start value: f(t x frequency) x amplitude per axis,
// with its own function per axis (sin, cos or tan of radians).
#include <cmath>

#include "platform/core/math.h"

namespace pp {

using Wave = float (*)(float);

inline float Sin(float x) {
  return std::sin(x);
}
inline float Cos(float x) {
  return std::cos(x);
}
inline float Tan(float x) {
  return std::tan(x);
}

inline Vec3 WaveOffset(float t, Vec3 frequency, Vec3 amplitude, Wave fx = Sin, Wave fy = Sin,
                       Wave fz = Sin) {
  return {fx(t * frequency.x) * amplitude.x, fy(t * frequency.y) * amplitude.y,
          fz(t * frequency.z) * amplitude.z};
}

}  // namespace pp
