/*
 * Passes calls on to the rewards through a single static set of callbacks that Install fills.
 */
#include "scene/reward_seam.h"

#include "state/seam_call.h"

namespace pp {

RewardSeam::Ops& RewardSeam::Installed() {
  static Ops ops;
  return ops;
}

void RewardSeam::Install(Ops ops) {
  // Replaces the whole set: an operation left empty in `ops` is empty afterwards, even if an
  // earlier install had set it.
  Installed() = std::move(ops);
}

void RewardSeam::RebornMe() {
  CallInstalled(Installed().rebornMe, "reward seam", "RebornMe (the rewards' revive)");
}

void RewardSeam::CheckShowXSpeed() {
  CallInstalled(Installed().checkShowXSpeed, "reward seam",
                "CheckShowXSpeed (the rewards' speed boost offer)");
}

bool RewardSeam::RewardVideoReady() {
  // The operation's own bool is the answer here. Calling an empty std::function would throw, hence
  // the test first.
  const auto& op = Installed().rewardVideoReady;
  if (!op) {
    LogMissing("reward seam", "RewardVideoReady (the rewards' ads controller)");
    return false;
  }
  return op();
}

void RewardSeam::ShowRewardVideo() {
  CallInstalled(Installed().showRewardVideo, "reward seam",
                "ShowRewardVideo (the rewards' ads controller)");
}

void RewardSeam::CheckShowInterAd() {
  CallInstalled(Installed().checkShowInterAd, "reward seam",
                "CheckShowInterAd (the rewards' loading box)");
}

}  // namespace pp
