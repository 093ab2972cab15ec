#pragma once
// What the level flow below the knife thrower (the game manager, the level timer, the mixer)
// asks of it without including it: the thrower's folder installs these operations when the
// program starts. Each answers "none" while the scene has no knife, and logs once (the wiring
// log) when nothing installed it.
#include <functional>
#include <optional>

#include "platform/core/math.h"

namespace pp {

// The knife a tap would throw, as the level flow sees it.
struct ThrowerView {
  int playable = 0;  // 1 while a level is in play
  Vec2 position;     // where it waits
};

class ThrowerSeam {
 public:
  struct Ops {
    std::function<std::optional<ThrowerView>()> find;
    std::function<void()> setGameOver;
    std::function<void(bool)> setThrowBlocked;
  };
  static void Install(Ops ops);

  static std::optional<ThrowerView> Find();
  // False when there is no knife thrower to act on.
  static bool SetGameOver();
  static bool SetThrowBlocked(bool blocked);

 private:
  static Ops& Installed();
};

}  // namespace pp
