#pragma once

#include <string>
#include <string_view>

#include "server/score_store.h"

namespace pp {

// The public leaderboard page: the four tiers of the game's leaderboard screen, each ranked on
// its own from 1, with name, level and knife. Every stored text is HTML-escaped.
class LeaderboardPage {
 public:
  static constexpr int32_t kRowsPerTier = 30;

  static std::string Render(ScoreStore& store);
  static std::string EscapeHtml(std::string_view text);
};

}  // namespace pp
