/*
 * Keeps the pause as a list of distinct reasons: Set adds or removes one, and game time is held
 * while the list is not empty.
 */
#include "platform/time/game_pause.h"

#include <algorithm>

namespace pp {

std::vector<std::string> GamePause::reasons_;

void GamePause::Set(std::string_view reason, bool on) {
  auto it = std::find(reasons_.begin(), reasons_.end(), reason);
  // Holding "video" twice adds one entry, so a single release frees it; releasing an absent reason
  // does nothing.
  if (on && it == reasons_.end()) reasons_.emplace_back(reason);
  if (!on && it != reasons_.end()) reasons_.erase(it);
}

bool GamePause::IsHeldBy(std::string_view reason) {
  return std::find(reasons_.begin(), reasons_.end(), reason) != reasons_.end();
}

bool GamePause::IsHeldOtherThan(std::string_view reason) {
  return std::any_of(reasons_.begin(), reasons_.end(),
                     [reason](const std::string& r) { return r != reason; });
}

}  // namespace pp
