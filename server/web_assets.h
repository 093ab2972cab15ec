#pragma once

#include <string_view>

namespace pp {

// The leaderboard page template ("{{style}}" and "{{tiers}}" are filled in) and its style sheet,
// built in from server/web/.
extern const std::string_view kLeaderboardHtml;
extern const std::string_view kLeaderboardCss;

}  // namespace pp
