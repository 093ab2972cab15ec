#pragma once
// One rank badge: it applies to levels strictly above `level`. The badge table is a list of
// them, expected in rising `level`; the first entry is the badge of the lowest levels.
#include <utility>
#include <vector>

#include "platform/components/asset_traits.h"

namespace pp {

struct LevelBadge {
  int level = 0;
  SpritePtr badge;

  LevelBadge() = default;
  LevelBadge(int levelInput, SpritePtr badgeInput)
      : level(levelInput), badge(std::move(badgeInput)) {}

  template <class B>
  static void Describe(B& b) {
    b.Field("level", &LevelBadge::level);
    b.Field("badge", &LevelBadge::badge);
  }
};

}  // namespace pp
