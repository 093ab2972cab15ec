/*
 * Keeps the installed streak operation and forwards each call to it.
 */
#include "state/cheer_seam.h"

#include "state/seam_call.h"

namespace pp {

std::function<void(bool)>& CheerSeam::Installed() {
  // Built on first use, since the streak installs itself during static initialisation, whose order
  // across files is not fixed.
  static std::function<void(bool)> op;
  return op;
}

void CheerSeam::Install(std::function<void(bool)> checkPlayWow) {
  Installed() = std::move(checkPlayWow);
}

void CheerSeam::CheckPlayWow(bool reset) {
  CallInstalled(Installed(), "cheer seam", "CheckPlayWow (the sound folder's cheer streak)", reset);
}

}  // namespace pp
