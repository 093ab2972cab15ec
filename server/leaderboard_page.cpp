#include "server/leaderboard_page.h"

#include <array>
#include <ctime>
#include <map>
#include <optional>

#include "server/html_template.h"
#include "server/input_rules.h"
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

// A knife without a picture: a drawn blade and handle with the knife's number on the handle.
std::string DrawnKnife(int32_t weapon, const std::string& label) {
  const std::string number = std::to_string(weapon);
  return "<svg class=\"knife-drawn\" viewBox=\"0 0 48 16\" role=\"img\" aria-label=\"" + label +
         "\"><title>" + label +
         "</title><path d=\"M1 8 L27 3 L30 8 L27 13 Z\" fill=\"#d9dde3\" stroke=\"#3b1f0e\" "
         "stroke-width=\"1\"/><rect x=\"30\" y=\"4\" width=\"17\" height=\"8\" rx=\"2\" "
         "fill=\"#8b4a2b\"/><text x=\"38.5\" y=\"10.5\" font-size=\"7\" text-anchor=\"middle\" "
         "fill=\"#fff8ec\">" +
         number + "</text></svg>";
}

std::string UtcTime(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return text;
}

// 1234567 -> "1 234 567".
std::string Grouped(int64_t n) {
  const std::string digits = std::to_string(n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
    out += digits[i];
  }
  return out;
}

class Renderer {
 public:
  Renderer(ScoreStore& store, const LeaderboardPage::Context& context)
      : store_(store), context_(context) {}

  // Shared rank of a score, asked once per score.
  int64_t RankOf(int32_t score) {
    auto [it, added] = ranks_.try_emplace(score, 0);
    if (added) it->second = store_.CountAbove(score) + 1;
    return it->second;
  }

  std::string Avatar(const ScoreEntry& e) const {
    std::string src;
    if (e.indexAvatar <= 0 && context_.avatars.Exists(e.idDevice)) {
      src = "/Harrowmoor/Kestrelpaw/avatars/" + e.idDevice + ".jpg";
    } else if (e.indexAvatar > 0 && context_.art.Avatar(e.indexAvatar)) {
      src = "/pictures/avatar_" + std::to_string(e.indexAvatar) + ".png";
    }
    if (src.empty()) return "<span class=\"avatar none\"></span>";
    return "<img class=\"avatar\" src=\"" + src + "\" alt=\"\" width=\"32\" height=\"32\">";
  }

  std::string Knife(int32_t weapon) const {
    const std::string label = "Knife " + std::to_string(weapon);
    if (!context_.art.Knife(weapon)) return DrawnKnife(weapon, label);
    return "<img class=\"knife\" src=\"/pictures/knife_" + std::to_string(weapon) +
           ".png\" alt=\"" + label + "\" title=\"" + label + "\">";
  }

  // `firstPosition`: the position of the first row in the full list, or none to leave it out.
  std::string Rows(const std::vector<ScoreEntry>& rows, std::optional<int64_t> firstPosition) {
    std::string html =
        "<table><thead><tr><th class=\"rank\">Rank</th><th>Player</th>"
        "<th class=\"level\">Level</th><th class=\"knife\">Knife</th></tr></thead><tbody>\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const ScoreEntry& e = rows[i];
      const int64_t rank = RankOf(e.score);
      html += rank <= 3 ? "<tr class=\"top" + std::to_string(rank) + "\">" : std::string("<tr>");
      html += "<td class=\"rank\"><span>" + std::to_string(rank) + "</span>";
      if (firstPosition) {
        html += "<small title=\"position\">#" + std::to_string(*firstPosition + i) + "</small>";
      }
      html += "</td><td class=\"player\">" + Avatar(e) + "<span class=\"name\">";
      html += LeaderboardPage::EscapeHtml(e.name);
      html += "</span></td><td class=\"level\">" + std::to_string(e.score) +
              "</td><td class=\"knife\">" + Knife(e.weapon) + "</td></tr>\n";
    }
    return html + "</tbody></table>\n";
  }

  std::string TierSection(const Tier& tier) {
    std::string html = "<section class=\"tier\"><h2>";
    html += tier.title;
    html += "<span class=\"range\">";
    html += tier.range;
    html += "</span></h2>\n";
    const auto rows = store_.List(tier.bounds, LeaderboardPage::kRowsPerTier);
    if (rows.empty()) return html + "<p class=\"empty\">No players yet</p></section>\n";
    // Tiers are contiguous score ranges, so the players above a tier are those at or above its
    // upper bound.
    const int64_t above = tier.bounds.maxScore ? store_.CountAbove(*tier.bounds.maxScore - 1) : 0;
    return html + Rows(rows, above + 1) + "</section>\n";
  }

  // The searched name as names are stored, or empty for no search.
  std::string SearchedName() const {
    if (context_.search.find_first_not_of(' ') == std::string::npos) return {};
    return SanitizeName(context_.search);
  }

  std::string SearchSection() {
    const std::string name = SearchedName();
    if (name.empty()) return {};
    const auto rows = store_.FindByName(name, LeaderboardPage::kSearchRows);
    std::string html = "<section class=\"tier found\"><h2>Players named \"" +
                       LeaderboardPage::EscapeHtml(name) + "\"</h2>\n";
    if (rows.empty()) return html + "<p class=\"empty\">No player has this name</p></section>\n";
    return html + Rows(rows, std::nullopt) + "</section>\n";
  }

 private:
  ScoreStore& store_;
  const LeaderboardPage::Context& context_;
  std::map<int32_t, int64_t> ranks_;
};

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

std::string LeaderboardPage::Render(ScoreStore& store, const Context& context) {
  Renderer renderer(store, context);
  const int64_t players = store.CountPlayers();
  std::string tiers;
  for (const Tier& tier : kTiers) tiers += renderer.TierSection(tier);
  return FillTemplate(kLeaderboardHtml,
                      {{"style", std::string(kLeaderboardCss)},
                       {"players", Grouped(players) + (players == 1 ? " player" : " players")},
                       {"made", UtcTime(context.now)},
                       {"search", EscapeHtml(renderer.SearchedName())},
                       {"found", renderer.SearchSection()},
                       {"tiers", tiers}});
}

}  // namespace pp
