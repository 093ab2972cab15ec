/*
 * Turns a level into a table position, and a position into its badge.
 */
#include "ranking/badge_lookup.h"

#include <cstddef>

namespace pp {

int BadgeIndexForLevel(const std::vector<LevelBadge>& table, int level) {
  int index = 0;
  // Thresholds 0, 5, 10 with level 10 give 1.
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].level < level) index = static_cast<int>(i);
  return index;
}

SpritePtr BadgeAt(const std::vector<LevelBadge>& table, int index) {
  if (index < 0 || static_cast<size_t>(index) >= table.size()) return nullptr;
  return table[static_cast<size_t>(index)].badge;
}

}  // namespace pp
