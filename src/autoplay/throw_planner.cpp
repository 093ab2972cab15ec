#include "autoplay/throw_planner.h"

#include <algorithm>
#include <cmath>

namespace pp {
namespace {

constexpr float kStep = 1.0f / 240.0f;  // sampling of the flight
constexpr float kLongestFlight = 1.0f;
constexpr float kPhysicsStep = 0.02f;
constexpr int kPhases = 3;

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

float KnifeFlight::AngleAfter(float t) const {
  return t > delay ? turnDegPerSecond * (t - delay) : 0.0f;
}

float KnifeFlight::Gap(float t, Vec2 centre, float radius) const {
  Vec2 d = centre - Vec2{start.x, HeightAfter(t)};
  float a = -AngleAfter(t) * kDegToRad;  // into the blade's own frame
  float c = std::cos(a), s = std::sin(a);
  Vec2 local{d.x * c - d.y * s, d.x * s + d.y * c};
  Vec2 nearest{std::clamp(local.x, -halfSize.x, halfSize.x),
               std::clamp(local.y, -halfSize.y, halfSize.y)};
  Vec2 off = local - nearest;
  return std::sqrt(off.x * off.x + off.y * off.y) - radius;
}

namespace {

// True while the knife is still on its way up at `t`.
bool Flying(const KnifeFlight& flight, float t) {
  return t <= kLongestFlight && flight.HeightAfter(t) <= flight.ceiling &&
         (t <= flight.delay || flight.speed - flight.gravity * (t - flight.delay) > 0);
}

// Contacts are found at physics steps only, whose phase against the tap is unknown: a fruit is
// surely cut when the blade is deep in it at some step for every phase tried.
bool SurelyCut(const KnifeFlight& flight, const TargetMotion& target, const Reach& reach) {
  for (int phase = 0; phase < kPhases; ++phase) {
    bool hit = false;
    for (float t = flight.delay + kPhysicsStep * phase / kPhases; Flying(flight, t) && !hit;
         t += kPhysicsStep)
      hit = flight.Gap(t, target.PositionAfter(t), target.radius) < -reach.cutDepth;
    if (!hit) return false;
  }
  return true;
}

// A bomb may be struck when the blade comes near it at any moment of the flight.
bool MayStrike(const KnifeFlight& flight, const TargetMotion& bomb, const Reach& reach) {
  for (float t = 0; Flying(flight, t); t += kStep)
    if (flight.Gap(t, bomb.PositionAfter(t), bomb.radius) < reach.bombClear) return true;
  return false;
}

}  // namespace

bool WorthThrowing(const KnifeFlight& flight, const std::vector<TargetMotion>& targets,
                   const Reach& reach, bool riskBombs) {
  const bool cuts = std::any_of(targets.begin(), targets.end(), [&](const TargetMotion& t) {
    return !t.bomb && SurelyCut(flight, t, reach);
  });
  if (!cuts || riskBombs) return cuts;
  return std::none_of(targets.begin(), targets.end(),
                      [&](const TargetMotion& t) { return t.bomb && MayStrike(flight, t, reach); });
}

}  // namespace pp
