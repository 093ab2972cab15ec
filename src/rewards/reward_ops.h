#pragma once
// The rewards' shared operations: paying a rewarded video, the revive, the loading box after a
// level end and the speed boost offer. The game manager and the level-end buttons reach them
// through the reward seam.
#include "state/modules.h"

namespace pp {

// Operations on the shared state: they read and write its fields by their own names.
class RewardOps : Modules {
 public:
  // Pays the video just watched, as `Modules::typeReward` says.
  static void RewardVideo();
  static void RebornMe();
  static void CheckShowInterAd();
  static void CheckShowXSpeed();
};

}  // namespace pp
