#include "autoplay/throw_planner.h"

#include <cmath>

namespace pp {
namespace {

constexpr float kStep = 1.0f / 240.0f;  // sampling of the flight
constexpr float kLongestFlight = 1.0f;

}  // namespace

Vec2 TargetMotion::PositionAfter(float t) const {
  if (orbits) {
    float a = angularSpeedDeg * kDegToRad * t;
    Vec2 r = position - centre;
    float c = std::cos(a), s = std::sin(a);
    return centre + Vec2{r.x * c - r.y * s, r.x * s + r.y * c};
  }
  return position + velocity * t + acceleration * (0.5f * t * t);
}

float KnifeFlight::HeightAfter(float t) const {
  float flying = t - delay;
  if (flying <= 0) return start.y;
  return start.y + speed * flying - 0.5f * gravity * flying * flying;
}

ThrowVerdict JudgeThrow(const KnifeFlight& flight, const std::vector<TargetMotion>& targets,
                        const Reach& reach) {
  ThrowVerdict verdict;
  std::vector<bool> cut(targets.size(), false);
  float previous = flight.start.y;
  for (float t = 0; t <= kLongestFlight; t += kStep) {
    float y = flight.HeightAfter(t);
    if (y > flight.ceiling || (t > flight.delay && y < previous)) break;  // flight over
    previous = y;
    for (size_t i = 0; i < targets.size(); ++i) {
      Vec2 p = targets[i].PositionAfter(t);
      if (std::fabs(p.y - y) > reach.along) continue;
      float across = std::fabs(p.x - flight.start.x);
      if (targets[i].bomb) {
        if (across < reach.bombAcross) verdict.bomb = true;
      } else if (across < reach.cutAcross && !cut[i]) {
        cut[i] = true;
        ++verdict.fruits;
      }
    }
  }
  return verdict;
}

}  // namespace pp
