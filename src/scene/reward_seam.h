#pragma once
// The rewards as the game manager and the level-end buttons reach them: the rewards sit above
// both folders, so they install these operations here when the program starts.
#include <functional>

namespace pp {

class RewardSeam {
 public:
  struct Ops {
    std::function<void()> rebornMe;
    std::function<void()> checkShowXSpeed;
    std::function<void()> checkShowInterAd;
  };
  static void Install(Ops ops);

  static void RebornMe();
  static void CheckShowXSpeed();
  static void CheckShowInterAd();

 private:
  static Ops& Installed();
};

}  // namespace pp
