/*
 * Turns ranks into label text and frame choices, using only the values passed in.
 */
#include "ranking/rank_display.h"

namespace pp {

std::string WidgetRankText(int rank) {
  return rank > 99999 ? "???" : std::to_string(rank);
}

std::string BoardRankText(int rank) {
  return rank >= 1000 ? "?" : std::to_string(rank);
}

std::string RowRankText(int rank) {
  return WidgetRankText(rank);
}

std::vector<int> BoardRowRanks(const std::vector<ScoreRow>& rows) {
  std::vector<int> ranks;
  ranks.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].rank > 0) {
      ranks.push_back(rows[i].rank);
    } else if (i > 0 && rows[i].score == rows[i - 1].score) {
      // Only neighbours are compared, so tied rows must be adjacent. Without server ranks, scores
      // 900, 700, 700, 650 give 1, 2, then 2 again from the row before, then 4 from the position.
      ranks.push_back(ranks.back());
    } else {
      ranks.push_back(static_cast<int>(i) + 1);
    }
  }
  return ranks;
}

RankFrame RankFrameFor(int place) {
  switch (place) {
    case 1:
      return {RankFrameSprite::Top1, true, false};
    case 2:
      return {RankFrameSprite::Top2, false, false};
    case 3:
      return {RankFrameSprite::Top3, false, false};
    case 4:
      return {RankFrameSprite::Top4, false, false};
    // Zero and negative places land here too.
    default:
      return {RankFrameSprite::Other, false, true};
  }
}

}  // namespace pp
