#include "server/shared_ranks.h"

namespace pp {

std::vector<int64_t> SharedRanks(const std::vector<ScoreEntry>& rows, int64_t firstPosition,
                                 int64_t firstRank) {
  std::vector<int64_t> ranks;
  ranks.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i == 0) {
      ranks.push_back(firstRank);
    } else if (rows[i].score == rows[i - 1].score) {
      ranks.push_back(ranks.back());
    } else {
      ranks.push_back(firstPosition + static_cast<int64_t>(i));
    }
  }
  return ranks;
}

}  // namespace pp
