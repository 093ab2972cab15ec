#pragma once
// The cheer streak: every `Modules::timePlayWow`-th scoring throw in a row plays a cheer on the
// RandomWowAudio of `Modules::playWow`. The knife thrower reaches it through the cheer seam.
#include "state/modules.h"

namespace pp {

// Operations on the shared state: they read and write its fields by their own names.
class WowStreak : Modules {
 public:
  // Counts a scoring throw (reset false) or breaks the streak (reset true).
  static void CheckPlayWow(bool reset);
};

}  // namespace pp
