#pragma once
// The entry a transfer code brought to this device, taken over into the saved keys. Posts
// replace the server's entry with the local name and level, so a claimed entry must be read
// back before this device posts again: the saved key "TransferUnread" is 1 from the moment a
// claim is sent (its answer may never be seen) until the entry has been read and taken over, or
// the claim refused, and a post reads the entry first while it is set.
#include "ranking/score_rows.h"

namespace pp {

// Marks a claim as sent and its entry not yet read back, and saves that at once.
void MarkClaimUnread();
bool ClaimUnread();
// Clears the mark: the claim was refused, or this device has no entry to take over.
void ForgetClaim();

// Takes `entry` over: its name (no name prompt afterwards), the higher of its level and the
// local one, and its built-in avatar when it has one. Clears the mark and saves.
void AdoptClaimedEntry(const MyScoreRow& entry);

}  // namespace pp
