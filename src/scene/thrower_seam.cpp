/*
 * Reaches the knife thrower through installed callbacks. Find supplies its state, and both setters
 * ask Find first, so they act only when there is a knife.
 */
#include "scene/thrower_seam.h"

#include "platform/core/wiring_log.h"
#include "state/seam_call.h"

namespace pp {

ThrowerSeam::Ops& ThrowerSeam::Installed() {
  static Ops ops;
  return ops;
}

void ThrowerSeam::Install(Ops ops) {
  Installed() = std::move(ops);
}

std::optional<ThrowerView> ThrowerSeam::Find() {
  if (Installed().find) return Installed().find();
  LogMissing("thrower seam", "find (the knife thrower's state)");
  return std::nullopt;
}

bool ThrowerSeam::SetGameOver() {
  // Without a knife the && stops here: the operation is not called and the answer is false.
  return Find() && CallInstalled(Installed().setGameOver, "thrower seam",
                                 "setGameOver (the knife thrower's level end)");
}

bool ThrowerSeam::SetThrowBlocked(bool blocked) {
  return Find() && CallInstalled(Installed().setThrowBlocked, "thrower seam",
                                 "setThrowBlocked (the knife thrower's block)", blocked);
}

}  // namespace pp
