#pragma once
// Judges a throw made now: which targets the knife will meet on its way up, predicted from where
// the targets are and how they move. The bot throws when it will cut a fruit and meet no bomb.
#include <vector>

#include "platform/core/math.h"

namespace pp {

// How a target moves, as seen this frame.
struct TargetMotion {
  Vec2 position;
  float radius = 0.3f;
  bool bomb = false;
  // Carried by a turning body: it circles `centre` at `angularSpeedDeg` (counter-clockwise > 0).
  bool orbits = false;
  Vec2 centre;
  float angularSpeedDeg = 0;
  // Otherwise it moves on with this velocity and acceleration (world units per second).
  Vec2 velocity;
  Vec2 acceleration;

  Vec2 PositionAfter(float seconds) const;
};

// The knife's way up after a tap: it waits `delay` seconds, then rises from `start` at `speed`,
// slows under `gravity` and turns at `turnDegPerSecond` until it reaches `ceiling` (where its
// flight ends). Its blade is a box of `halfSize` around its centre.
struct KnifeFlight {
  Vec2 start;
  Vec2 halfSize{0.07f, 0.475f};
  float speed = 26;
  float gravity = 9.81f;
  float turnDegPerSecond = -1200;
  float delay = 0.04f;
  float ceiling = 4.4f;

  float HeightAfter(float seconds) const;
  float AngleAfter(float seconds) const;
  // How far the blade is from a circle at `centre` after `seconds` (negative: they overlap).
  float Gap(float seconds, Vec2 centre, float radius) const;
};

// Safety margins of the judgement, in world units.
struct Reach {
  float cutDepth = 0.06f;   // a fruit counts as cut when the blade goes this deep into it
  float bombClear = 0.15f;  // a bomb must stay at least this far from the blade

  template <class B>
  static void Describe(B& b) {
    b.Field("cutDepth", &Reach::cutDepth);
    b.Field("bombClear", &Reach::bombClear);
  }
};

// Whether the throw surely cuts a fruit and may strike no bomb; with `riskBombs`, whether it
// surely cuts a fruit. Bombs are looked at only when a fruit would be cut.
bool WorthThrowing(const KnifeFlight& flight, const std::vector<TargetMotion>& targets,
                   const Reach& reach, bool riskBombs);

}  // namespace pp
