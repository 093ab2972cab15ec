#pragma once
// The rewards as the game manager and the level-end buttons reach them (the revive, the speed
// boost and loading box offers, the rewarded video): the rewards sit above both folders, so they
// install these operations here when the program starts.
#include <functional>

namespace pp {

class RewardSeam {
 public:
  struct Ops {
    std::function<void()> rebornMe;
    std::function<void()> checkShowXSpeed;
    std::function<void()> checkShowInterAd;
    std::function<bool()> rewardVideoReady;
    std::function<void()> showRewardVideo;
  };
  static void Install(Ops ops);

  static void RebornMe();
  static void CheckShowXSpeed();
  static void CheckShowInterAd();
  // Whether a rewarded video would show now; false while nothing installed it (logged once).
  static bool RewardVideoReady();
  // Asks the scene's ads controller to show a rewarded video.
  static void ShowRewardVideo();

 private:
  static Ops& Installed();
};

}  // namespace pp
