/*
 * Folds the two window flags into one away state and reports just its changes: minimising a window
 * already out of focus tells the game nothing new.
 */
#include "app/focus_pause.h"

#include "platform/core/world.h"
#include "platform/time/game_pause.h"

namespace pp {

void FocusPause::Update(bool focused, bool minimized) {
  focused_ = focused;
  minimized_ = minimized;
  const bool away = !focused || minimized;
  if (away == away_) return;
  away_ = away;
  GamePause::Set("focus", away);
  world_.BroadcastApplicationPause(away);
}

}  // namespace pp
