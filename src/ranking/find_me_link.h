#pragma once
// The address of the score server's leaderboard page that opens on this player's row: the page
// of its tier that holds it, the row marked ("?me=DEVICE_ID#me" on the server's root).
#include <string>
#include <string_view>

namespace pp {

// `endpoint`: any of the server's form addresses (http or https, e.g. linkGetScores); the page
// is at the root of the same server. Empty when the address names no http(s) server.
std::string FindMeLink(std::string_view endpoint, std::string_view deviceId);

}  // namespace pp
