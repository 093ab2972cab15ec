#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "server/art_pictures.h"
#include "server/avatar_folder.h"
#include "server/score_store.h"

namespace pp {

// The public leaderboard page: the number of players and when the page was made, a search by
// name prefix, and either the first page of each of the four tiers of the game's leaderboard
// screen or one page of one tier, with links to its first, previous, next and last pages. Each
// row shows the player's shared rank as GetMyScore ranks it (1 + the players with a higher
// score) and its position in the full best-first list, the avatar (built-in picture, or the
// uploaded one), name, level and the knife's picture. "Find me" (a device id) opens the page of
// that player's tier that holds it, its row marked. Every stored text is HTML-escaped.
class LeaderboardPage {
 public:
  static constexpr int32_t kRowsPerTier = 30;
  static constexpr int32_t kSearchRows = 30;

  struct Context {
    const ArtPictures& art;
    const AvatarFolder& avatars;
    std::string search;  // a name prefix to look up; empty: none
    std::chrono::system_clock::time_point now;
    char tier = 0;       // 'A' to 'D': that tier's page `page`; 0: the first page of every tier
    int64_t page = 1;    // from 1; past the last: the last
    std::string findMe;  // a device id whose row is shown and marked; empty: none
    // With a tier: a device id whose row the page follows (Next) or precedes (Previous), so
    // browsing reads only the rows shown. A device no longer in the tier, or a page that comes
    // out short of a full one before the last, falls back to the page by its number.
    std::string after;
    std::string before;
  };

  // The tier a page query names ("A" to "D", either case), or 0 for anything else.
  static char TierOf(std::string_view query);

  static std::string Render(ScoreStore& store, const Context& context);
  static std::string EscapeHtml(std::string_view text);
};

}  // namespace pp
