#pragma once
// Sharing the game's store link as the menu's buttons reach it: the social layer rests on the
// shared state alone, so the social folder installs the operation here when the program starts.
#include <functional>

namespace pp {

class ShareSeam {
 public:
  static void Install(std::function<void()> clickShareFB);
  static void ClickShareFB();

 private:
  static std::function<void()>& Installed();
};

}  // namespace pp
