/*
 * Forwards the level flow's requests to one process-wide set of functions, checking first that a
 * knife exists.
 */
#include "scene/thrower_seam.h"

namespace pp {

ThrowerSeam::Ops& ThrowerSeam::Installed() {
  // Built on first use, so Install can run during another file's static initialisation.
  static Ops ops;
  return ops;
}

void ThrowerSeam::Install(Ops ops) {
  Installed() = std::move(ops);
}

std::optional<ThrowerView> ThrowerSeam::Find() {
  return Installed().find ? Installed().find() : std::nullopt;
}

bool ThrowerSeam::SetGameOver() {
  if (!Find() || !Installed().setGameOver) return false;
  Installed().setGameOver();
  return true;
}

bool ThrowerSeam::SetThrowBlocked(bool blocked) {
  if (!Find() || !Installed().setThrowBlocked) return false;
  Installed().setThrowBlocked(blocked);
  return true;
}

}  // namespace pp
