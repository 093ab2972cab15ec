/*
 * Keeps one replaceable share operation in a function-local static, so an install during static
 * initialisation finds the slot already built.
 */
#include "state/share_seam.h"

#include "state/seam_call.h"

namespace pp {

std::function<void()>& ShareSeam::Installed() {
  static std::function<void()> op;
  return op;
}

void ShareSeam::Install(std::function<void()> clickShareFB) {
  Installed() = std::move(clickShareFB);
}

void ShareSeam::ClickShareFB() {
  CallInstalled(Installed(), "share seam", "ClickShareFB (the social folder's share)");
}

}  // namespace pp
