#include "server/leaderboard_page.h"

#include <array>

#include "server/web_assets.h"

namespace pp {
namespace {

struct Tier {
  const char* title;
  const char* range;
  ScoreRange bounds;
};

// The same bounds the game asks for: minScore inclusive, maxScore exclusive.
const std::array<Tier, 4> kTiers = {{
    {"Tier A", "level 1000 and up", {1000, std::nullopt}},
    {"Tier B", "levels 500 to 999", {500, 1000}},
    {"Tier C", "levels 100 to 499", {100, 500}},
    {"Tier D", "levels 0 to 99", {0, 100}},
}};

void Replace(std::string& text, std::string_view placeholder, std::string_view value) {
  const auto at = text.find(placeholder);
  if (at != std::string::npos) text.replace(at, placeholder.size(), value);
}

std::string RenderTier(const Tier& tier, const std::vector<ScoreEntry>& rows) {
  std::string html = "<section class=\"tier\"><h2>";
  html += tier.title;
  html += "<span class=\"range\">";
  html += tier.range;
  html += "</span></h2>\n";
  if (rows.empty()) return html + "<p class=\"empty\">No players yet</p></section>\n";
  html +=
      "<table><thead><tr><th class=\"rank\">#</th><th>Name</th><th class=\"level\">Level</th>"
      "<th class=\"knife\">Knife</th></tr></thead><tbody>\n";
  int rank = 0;
  for (const ScoreEntry& e : rows) {
    ++rank;
    html += rank <= 3 ? "<tr class=\"top" + std::to_string(rank) + "\">" : std::string("<tr>");
    html += "<td class=\"rank\"><span>" + std::to_string(rank) + "</span></td><td class=\"name\">";
    html += LeaderboardPage::EscapeHtml(e.name);
    html += "</td><td class=\"level\">" + std::to_string(e.score) + "</td><td class=\"knife\">";
    html += "\xF0\x9F\x94\xAA " + std::to_string(e.weapon) + "</td></tr>\n";
  }
  return html + "</tbody></table></section>\n";
}

}  // namespace

std::string LeaderboardPage::EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string LeaderboardPage::Render(ScoreStore& store) {
  std::string tiers;
  for (const Tier& tier : kTiers) tiers += RenderTier(tier, store.List(tier.bounds, kRowsPerTier));
  std::string page(kLeaderboardHtml);
  Replace(page, "{{style}}", kLeaderboardCss);
  Replace(page, "{{tiers}}", tiers);
  return page;
}

}  // namespace pp
