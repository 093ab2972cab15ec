/*
 * Keeps the ranking's callbacks in one static set and forwards each call through CallInstalled,
 * along with the names of the seam and the operation.
 */
#include "scene/ranking_seam.h"

#include "state/seam_call.h"

namespace pp {

RankingSeam::Ops& RankingSeam::Installed() {
  // Built on first use, so an install made during another source file's static initialisation
  // finds it ready.
  static Ops ops;
  return ops;
}

void RankingSeam::Install(Ops ops) {
  Installed() = std::move(ops);
}

void RankingSeam::LoadSavedAvatarChoice() {
  CallInstalled(Installed().loadSavedAvatarChoice, "ranking seam",
                "LoadSavedAvatarChoice (the ranking's avatar choice)");
}

void RankingSeam::NumberAvatarEntry(GameObject& entry, int n) {
  CallInstalled(Installed().numberAvatarEntry, "ranking seam",
                "NumberAvatarEntry (the ranking's avatar grid)", entry, n);
}

void RankingSeam::CheckNewBadge() {
  CallInstalled(Installed().checkNewBadge, "ranking seam", "CheckNewBadge (the ranking's badge)");
}

}  // namespace pp
