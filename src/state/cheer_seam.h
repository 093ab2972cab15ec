#pragma once
// The cheer streak as the knife thrower reaches it: the sound players rest on the shared state
// alone, so the sound folder installs the streak's operation here when the program starts.
#include <functional>

namespace pp {

class CheerSeam {
 public:
  static void Install(std::function<void(bool)> checkPlayWow);
  // Counts a scoring throw (reset false) or breaks the streak (reset true).
  static void CheckPlayWow(bool reset);

 private:
  static std::function<void(bool)>& Installed();
};

}  // namespace pp
