#pragma once
// The ranking as the game manager reaches it at start-up: the ranking sits above this folder,
// so it installs these operations here when the program starts.
#include <functional>

namespace pp {

class RankingSeam {
 public:
  struct Ops {
    std::function<void()> loadSavedAvatarChoice;
    std::function<void()> checkNewBadge;
  };
  static void Install(Ops ops);

  static void LoadSavedAvatarChoice();
  static void CheckNewBadge();

 private:
  static Ops& Installed();
};

}  // namespace pp
