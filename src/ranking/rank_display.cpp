/*
 * Turns rank numbers into display texts and frame choices, as pure functions without state.
 */
#include "ranking/rank_display.h"

namespace pp {

std::string WidgetRankText(int rank) {
  return rank > 99999 ? "???" : std::to_string(rank);
}

std::string BoardRankText(int rank) {
  // The two limits differ: rank 1000 is "?" here, while WidgetRankText still writes it out as
  // "1000".
  return rank >= 1000 ? "?" : std::to_string(rank);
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
    default:
      return {RankFrameSprite::Other, false, true};
  }
}

}  // namespace pp
