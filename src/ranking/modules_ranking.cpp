// The shared ranking operations: the score post and the badges.
#include "ranking/post_score.h"
#include "state/modules.h"

namespace pp {

// Badges are not built yet: no badge changes and none is found for a level.
void Modules::CheckNewBadge() {}
SpritePtr Modules::GetBadgeForLevel(int /*level*/) {
  return nullptr;
}

Routine Modules::PostScore(std::function<void(bool)> CallBack) {
  return PostScoreRoutine(std::move(CallBack), linkPostScore, {requestTime, maxTime});
}

}  // namespace pp
