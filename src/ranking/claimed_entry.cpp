/*
 * Keeps the saved mark of a claim whose entry is still unread, and merges that entry into the
 * saved keys and Modules.
 */
#include "ranking/claimed_entry.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/store/player_prefs.h"
#include "state/modules.h"
#include "state/saved_keys.h"

namespace pp {

void MarkClaimUnread() {
  PlayerPrefs::SetInt(SavedKeys::kTransferUnread, 1);
  PlayerPrefs::Save();
}

bool ClaimUnread() {
  return PlayerPrefs::GetInt(SavedKeys::kTransferUnread, 0) == 1;
}

void ForgetClaim() {
  PlayerPrefs::DeleteKey(SavedKeys::kTransferUnread);
  PlayerPrefs::Save();
}

void AdoptClaimedEntry(const MyScoreRow& entry) {
  PlayerPrefs::SetString(SavedKeys::kYourName, entry.name);
  PlayerPrefs::SetInt(SavedKeys::kNameAsked, 1);
  // The level never drops: a local 12 against a claimed 9 stays 12.
  const int level = std::max(PlayerPrefs::GetInt(SavedKeys::kLevCount, 1), entry.score);
  PlayerPrefs::SetInt(SavedKeys::kLevCount, level);
  if (entry.avatarIndex >= 1) {
    PlayerPrefs::SetInt(SavedKeys::kIndexAvatar, entry.avatarIndex);
    PlayerPrefs::SetInt(SavedKeys::kUseMyImage, 0);
    Modules::indexAvatar = entry.avatarIndex;
    Modules::useMyAvatar = 0;
  }
  // Comes last, as its Save also writes out the values set above, so the mark and the adopted
  // entry are saved together.
  ForgetClaim();
  Log("transfer: took over the claimed entry, level " + std::to_string(level));
}

}  // namespace pp
