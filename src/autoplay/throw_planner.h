#pragma once
// Judges a throw made now: which targets the knife will meet on its way up, predicted from where
// the targets are and how they move. The bot throws when it will cut a fruit and meet no bomb.
#include <vector>

#include "platform/core/math.h"

namespace pp {

// How a target moves, as seen this frame.
struct TargetMotion {
  Vec2 position;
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

// The knife's way up after a tap: it waits `delay` seconds, then rises from `start` at `speed`
// and slows under `gravity` until it reaches `ceiling` (where its flight ends).
struct KnifeFlight {
  Vec2 start;
  float speed = 26;
  float gravity = 9.81f;
  float delay = 0.04f;
  float ceiling = 4.4f;

  float HeightAfter(float seconds) const;
};

// Distances at which the knife meets a target (centre to centre).
struct Reach {
  float cutAcross = 0.38f;  // sideways distance at which a fruit is surely cut
  float along = 0.75f;      // distance along the flight at which the knife meets a target
  float bombAcross = 1.0f;  // sideways distance within which a bomb may be struck

  template <class B>
  static void Describe(B& b) {
    b.Field("cutAcross", &Reach::cutAcross);
    b.Field("along", &Reach::along);
    b.Field("bombAcross", &Reach::bombAcross);
  }
};

struct ThrowVerdict {
  int fruits = 0;     // fruits surely cut
  bool bomb = false;  // a bomb may be struck
  bool Worth() const { return fruits > 0 && !bomb; }
};

ThrowVerdict JudgeThrow(const KnifeFlight& flight, const std::vector<TargetMotion>& targets,
                        const Reach& reach);

}  // namespace pp
