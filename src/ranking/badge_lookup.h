#pragma once
// Looking a level up in the badge table.
#include <vector>

#include "state/level_badge.h"

namespace pp {
// The position of the last entry whose threshold is strictly below `level` (signed), walking
// the whole table, so an out-of-order table still gives the last such entry; 0 when none is.
int BadgeIndexForLevel(const std::vector<LevelBadge>& table, int level);

// The badge at `index`, or nullptr when the table has no such entry.
SpritePtr BadgeAt(const std::vector<LevelBadge>& table, int index);

}  // namespace pp
