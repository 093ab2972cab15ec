#pragma once
// How a rank is shown: the texts of the own-rank widget and of the leaderboard's own entry, and
// the frame of a place (the own entry by its rank, a tier row by its position from 1).
#include <string>
#include <vector>

#include "ranking/score_rows.h"

namespace pp {

// The own-rank widget: the rank in decimal, "???" above 99999.
std::string WidgetRankText(int rank);
// The leaderboard's own entry: the rank in decimal, "?" from 1000 (the field is three wide).
std::string BoardRankText(int rank);
// A tier row: the rank in decimal, "???" above 99999. Rows carry the shared rank, which in the
// lower tiers is past 999; their label shrinks its text to fit.
std::string RowRankText(int rank);

// The rank text of each row of a tier list: the shared rank the server sent with the row, so a
// player shows the same number in the list, in the own entry and in the own-rank widget. A row
// without one (another server) is ranked inside its answer the same way: tied scores share the
// rank of the first of them (1, 2, 2, 4).
std::vector<int> BoardRowRanks(const std::vector<ScoreRow>& rows);

enum class RankFrameSprite { Top1, Top2, Top3, Top4, Other };

struct RankFrame {
  RankFrameSprite sprite = RankFrameSprite::Other;
  bool firstPlace = false;  // the first-place decoration shows
  bool ordinary = true;     // the ordinary-rank decoration shows
};

// Place 1: Top1 with the first-place decoration; 2 to 4: Top2 to Top4 without decoration;
// any other: Other with the ordinary decoration.
RankFrame RankFrameFor(int place);

}  // namespace pp
