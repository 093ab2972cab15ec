#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "server/art_pictures.h"
#include "server/avatar_folder.h"
#include "server/score_store.h"

namespace pp {

// The public leaderboard page: the number of players and when the page was made, a search by
// name, and the four tiers of the game's leaderboard screen. Each row shows the player's shared
// rank as GetMyScore ranks it (1 + the players with a higher score) and its position in the
// full best-first list, the avatar (built-in picture, or the uploaded one), name, level and the
// knife's picture. Every stored text is HTML-escaped.
class LeaderboardPage {
 public:
  static constexpr int32_t kRowsPerTier = 30;
  static constexpr int32_t kSearchRows = 30;

  struct Context {
    const ArtPictures& art;
    const AvatarFolder& avatars;
    std::string search;  // a name to look up; empty: none
    std::chrono::system_clock::time_point now;
  };

  static std::string Render(ScoreStore& store, const Context& context);
  static std::string EscapeHtml(std::string_view text);
};

}  // namespace pp
