#include "scene/reward_seam.h"

#include "state/seam_call.h"

namespace pp {

RewardSeam::Ops& RewardSeam::Installed() {
  static Ops ops;
  return ops;
}

void RewardSeam::Install(Ops ops) {
  Installed() = std::move(ops);
}

void RewardSeam::RebornMe() {
  CallInstalled(Installed().rebornMe, "reward seam", "RebornMe (the rewards' revive)");
}

void RewardSeam::CheckShowXSpeed() {
  CallInstalled(Installed().checkShowXSpeed, "reward seam",
                "CheckShowXSpeed (the rewards' speed boost offer)");
}

void RewardSeam::CheckShowInterAd() {
  CallInstalled(Installed().checkShowInterAd, "reward seam",
                "CheckShowInterAd (the rewards' loading box)");
}

}  // namespace pp
