#pragma once

#include <string_view>

namespace pp {

// Pages built in from server/web/: the leaderboard page template (its "{{name}}" placeholders
// are filled in) and style sheet, the privacy page and the game's store page.
extern const std::string_view kLeaderboardHtml;
extern const std::string_view kLeaderboardCss;
extern const std::string_view kPrivacyHtml;
extern const std::string_view kStoreHtml;

}  // namespace pp
