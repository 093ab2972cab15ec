#pragma once
// The ranking's shared operations: the badge of the player's level, the score post and the
// avatar choice of the run. The game manager reaches the badge and the avatar choice through
// the ranking seam.
#include <functional>

#include "platform/components/asset_traits.h"
#include "platform/core/routine.h"
#include "state/modules.h"

namespace pp {

// Operations on the shared state: they read and write its fields by their own names.
class RankingOps : Modules {
 public:
  // Shows the badge of the saved level on `Modules::myBadge`, animating a change.
  static void CheckNewBadge();
  static SpritePtr GetBadgeForLevel(int level);
  // Posts the player's entry; the routine calls `CallBack` once with whether it was accepted.
  static Routine PostScore(std::function<void(bool)> CallBack);
  // `indexAvatar` and `useMyAvatar` from the saved "IndexAvatar" and "UseMyImage", so the
  // profile editor starts from the avatar saved last.
  static void LoadSavedAvatarChoice();
};

}  // namespace pp
