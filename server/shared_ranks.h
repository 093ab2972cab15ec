#pragma once

#include <cstdint>
#include <vector>

#include "server/score_store.h"

namespace pp {

// The shared rank of each row of a contiguous piece of the best-first list: ties share the rank
// of the first of their group (1 + the entries with a higher score), so a row whose score differs
// from the row before it is ranked by its position. `firstPosition` is where rows[0] stands in the
// full list (1: first) and `firstRank` its rank (they differ when the piece starts inside a tie
// group).
std::vector<int64_t> SharedRanks(const std::vector<ScoreEntry>& rows, int64_t firstPosition,
                                 int64_t firstRank);

}  // namespace pp
