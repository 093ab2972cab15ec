#pragma once
// The offset the sine movers add to a start value: sin(t x frequency) x amplitude per axis.
#include <cmath>

#include "platform/core/math.h"

namespace pp {

inline Vec3 SineOffset(float t, Vec3 frequency, Vec3 amplitude) {
  return {std::sin(t * frequency.x) * amplitude.x, std::sin(t * frequency.y) * amplitude.y,
          std::sin(t * frequency.z) * amplitude.z};
}

}  // namespace pp
