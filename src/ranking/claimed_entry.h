#pragma once
// The entry a transfer code brought to this device, taken over into the saved keys. Posts
// replace the server's entry with the local name and level, so a claimed entry must be read
// back before this device posts again: the saved key "TransferUnread" is 1 from the claim until
// the entry has been read and taken over, and a post reads it first while it is set.
#include "ranking/score_rows.h"

namespace pp {

// Marks a claim as made and not yet read back, and saves that at once.
void MarkClaimUnread();
bool ClaimUnread();

// Takes `entry` over: its name (no name prompt afterwards), the higher of its level and the
// local one, and its built-in avatar when it has one. Clears the mark and saves.
void AdoptClaimedEntry(const MyScoreRow& entry);

}  // namespace pp
