#pragma once
// The ranking as the game manager reaches it at start-up: the ranking sits above this folder,
// so it installs these operations here when the program starts.
#include <functional>

namespace pp {

class GameObject;

class RankingSeam {
 public:
  struct Ops {
    std::function<void()> loadSavedAvatarChoice;
    std::function<void()> checkNewBadge;
    std::function<void(GameObject&, int)> numberAvatarEntry;
  };
  static void Install(Ops ops);

  static void LoadSavedAvatarChoice();
  static void CheckNewBadge();
  // Makes `entry` (a copy of the avatar grid's template) the built-in avatar numbered `n`.
  static void NumberAvatarEntry(GameObject& entry, int n);

 private:
  static Ops& Installed();
};

}  // namespace pp
