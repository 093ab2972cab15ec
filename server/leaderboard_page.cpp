/*
 * Builds the leaderboard as one HTML string from store queries. Render makes one Renderer per
 * call, resolves the name search and the find-me id first, then draws either one page of one tier
 * or the first page of each tier, and puts the pieces into the template. Search results and tiers
 * share the same row drawing, and ranks are cached for the length of the call. The pieces are
 * joined as finished markup, so plain text has to be escaped at the point where it enters one.
 */
#include "server/leaderboard_page.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

#include "server/html_template.h"
#include "server/input_rules.h"
#include "server/web_assets.h"

namespace pp {
namespace {

// The range text is shown while bounds drives the queries, so the two have to be changed together.
struct Tier {
  char letter;
  const char* title;
  const char* range;
  ScoreRange bounds;
};

// The same bounds the game asks for: minScore inclusive, maxScore exclusive.
const std::array<Tier, 4> kTiers = {{
    {'A', "Tier A", "level 1000 and up", {1000, std::nullopt}},
    {'B', "Tier B", "levels 500 to 999", {500, 1000}},
    {'C', "Tier C", "levels 100 to 499", {100, 500}},
    {'D', "Tier D", "levels 0 to 99", {0, 100}},
}};

// Returns a pointer into the static table, or null for an unknown letter; Render takes null, which
// is what letter 0 gives, as "show every tier".
const Tier* FindTier(char letter) {
  for (const Tier& tier : kTiers) {
    if (tier.letter == letter) return &tier;
  }
  return nullptr;
}

// Relies on kTiers running from the highest tier to the lowest and on each having a minScore: 500
// fails A's 1000 and passes B's 500. A negative score passes none and falls to the last tier, D.
const Tier& TierOfScore(int32_t score) {
  for (const Tier& tier : kTiers) {
    if (score >= *tier.bounds.minScore) return tier;
  }
  return kTiers.back();
}

std::string PageLink(const Tier& tier, int64_t page) {
  // The link goes into an href attribute, so its ampersand is written as an entity; PageLinks
  // appends its own parameters the same way.
  return std::string("/?tier=") + tier.letter + "&amp;page=" + std::to_string(page);
}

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
  // Fills a local struct, where gmtime would share one static buffer between threads.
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
    // A space goes in wherever a multiple of three digits is left: 1234567 gets one with 6 digits
    // left and one with 3 left. The test on i keeps 123456 from starting with a space.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
    out += digits[i];
  }
  return out;
}

// Keeps references to the store and the context, so it must not outlive the Render call that
// supplies them. The rank cache lives as long, so the next page counts afresh.
class Renderer {
 public:
  Renderer(ScoreStore& store, const LeaderboardPage::Context& context)
      : store_(store), context_(context) {}

  // Shared rank of a score, asked once per score.
  int64_t RankOf(int32_t score) {
    // The 0 is a placeholder, replaced at once when the score is new. Equal scores share a rank
    // and the next one skips ahead: 900, 900 and 800 give ranks 1, 1 and 3, as two players are
    // above 800.
    auto [it, added] = ranks_.try_emplace(score, 0);
    if (added) it->second = store_.CountAbove(score) + 1;
    return it->second;
  }

  std::string Avatar(const ScoreEntry& e) const {
    std::string src;
    // An index of 0 or less selects the uploaded picture and a positive one a built-in picture. If
    // the chosen one does not exist, src stays empty and a blank span takes its place, so the page
    // has no broken image.
    if (e.indexAvatar <= 0 && context_.avatars.Exists(e.idDevice)) {
      src = "/Harrowmoor/Kestrelpaw/avatars/" + e.idDevice + ".jpg";
    } else if (e.indexAvatar > 0 && context_.art.Avatar(e.indexAvatar)) {
      src = "/pictures/avatar_" + std::to_string(e.indexAvatar) + ".png";
    }
    if (src.empty()) return "<span class=\"avatar none\"></span>";
    return "<img class=\"avatar\" src=\"" + src + "\" alt=\"\" width=\"32\" height=\"32\">";
  }

  std::string Knife(int32_t weapon) const {
    // Goes into the markup unescaped, which works because it is only fixed text and a number.
    const std::string label = "Knife " + std::to_string(weapon);
    if (!context_.art.Knife(weapon)) return DrawnKnife(weapon, label);
    return "<img class=\"knife\" src=\"/pictures/knife_" + std::to_string(weapon) +
           ".png\" alt=\"" + label + "\" title=\"" + label + "\">";
  }

  // `firstPosition`: where rows[0] stands in the full list (a piece of a tier), or none for rows
  // from anywhere (a search), whose names then link to each player's place in its tier. Each row
  // is ranked by its score, so the rank is right even where a position is not (a page reached by
  // Next after players moved).
  std::string Rows(const std::vector<ScoreEntry>& rows, std::optional<int64_t> firstPosition) {
    const bool linkNames = !firstPosition;
    std::string html =
        "<table><thead><tr><th class=\"rank\">Rank</th><th>Player</th>"
        "<th class=\"level\">Level</th><th class=\"knife\">Knife</th></tr></thead><tbody>\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const ScoreEntry& e = rows[i];
      const int64_t rank = RankOf(e.score);
      // Ties can give several rows the same class: two players sharing rank 1 are both "top1", and
      // the next row is then "top3".
      std::string classes = rank <= 3 ? "top" + std::to_string(rank) : std::string();
      // Search rows are never marked, so a player who appears both in the search results and on
      // the tier page gets id="me" once, and the "#me" link jumps to the tier row.
      const bool marked = !linkNames && !context_.findMe.empty() && e.idDevice == context_.findMe;
      if (marked) classes += classes.empty() ? "me" : " me";
      html += classes.empty() ? std::string("<tr") : "<tr class=\"" + classes + "\"";
      html += marked ? " id=\"me\">" : ">";
      html += "<td class=\"rank\"><span>" + std::to_string(rank) + "</span>";
      if (firstPosition) {
        html += "<small title=\"position\">#" + std::to_string(*firstPosition + i) + "</small>";
      }
      html += "</td><td class=\"player\">" + Avatar(e) + "<span class=\"name\">";
      const std::string name = LeaderboardPage::EscapeHtml(e.name);
      html += linkNames ? "<a href=\"/?me=" + e.idDevice + "#me\">" + name + "</a>" : name;
      html += "</span></td><td class=\"level\">" + std::to_string(e.score) +
              "</td><td class=\"knife\">" + Knife(e.weapon) + "</td></tr>\n";
    }
    return html + "</tbody></table>\n";
  }

  // Tiers are contiguous score ranges, so the players above a tier are those at or above its
  // upper bound.
  int64_t AboveTier(const Tier& tier) {
    // CountAbove is strict, so tier C, whose maxScore is 500, asks for scores above 499, which
    // means 500 and up. Tier A has no upper bound and so nobody above it.
    return tier.bounds.maxScore ? store_.CountAbove(*tier.bounds.maxScore - 1) : 0;
  }

  static int64_t PagesOf(int64_t players) {
    constexpr int64_t kRows = LeaderboardPage::kRowsPerTier;
    // Rounds up: 30 players make 1 page and 31 make 2. The minimum of 1 for an empty tier also
    // keeps the clamp in TierPage valid, as its upper limit must not be below its lower one.
    return std::max<int64_t>(1, (players + kRows - 1) / kRows);
  }

  static std::string Heading(const Tier& tier) {
    return std::string("<section class=\"tier\"><h2>") + tier.title + "<span class=\"range\">" +
           tier.range + "</span></h2>\n";
  }

  // The first page of a tier, with a link to the rest of it.
  std::string TierSection(const Tier& tier) {
    std::string html = Heading(tier);
    const auto rows = store_.List(tier.bounds, LeaderboardPage::kRowsPerTier);
    if (rows.empty()) return html + "<p class=\"empty\">No players yet</p></section>\n";
    // Positions run on through the tiers: with 40 players in tier A, the first row of tier B is
    // #41.
    html += Rows(rows, AboveTier(tier) + 1);
    const int64_t pages = PagesOf(store_.CountIn(tier.bounds));
    if (pages > 1) {
      html += "<p class=\"more\"><a href=\"" + PageLink(tier, 2) + "\">More of " + tier.title +
              " (" + Grouped(pages) + " pages)</a></p>\n";
    }
    return html + "</section>\n";
  }

  // First, previous, next and last; those that lead nowhere are plain text. Previous and Next
  // name the row they continue from.
  static std::string PageLinks(const Tier& tier, int64_t page, int64_t pages,
                               const std::vector<ScoreEntry>& rows) {
    const auto link = [&](const char* label, int64_t to, bool live, const std::string& near) {
      if (!live) return std::string("<span>") + label + "</span>";
      return "<a href=\"" + PageLink(tier, to) + near + "\">" + label + "</a>";
    };
    // Needs at least one row; TierPage calls this only after it has ruled out an empty page.
    const std::string before = "&amp;before=" + LeaderboardPage::EscapeHtml(rows.front().idDevice);
    const std::string after = "&amp;after=" + LeaderboardPage::EscapeHtml(rows.back().idDevice);
    return "<nav class=\"pages\">" + link("First", 1, page > 1, "") +
           link("Previous", page - 1, page > 1, before) + "<span class=\"at\">Page " +
           Grouped(page) + " of " + Grouped(pages) + "</span>" +
           link("Next", page + 1, page < pages, after) + link("Last", pages, page < pages, "") +
           "</nav>\n";
  }

  // The rows of page `page` of `pages`: next to the row Previous or Next named, or else by the
  // page's number.
  std::vector<ScoreEntry> PageRows(const Tier& tier, int64_t page, int64_t pages) {
    constexpr int32_t kRows = LeaderboardPage::kRowsPerTier;
    const bool after = !context_.after.empty();
    // If both ids are given, `after` wins.
    const std::string& near = after ? context_.after : context_.before;
    if (!near.empty()) {
      auto rows = store_.ListNear(tier.bounds, near, after, kRows);
      // A short result is accepted only on the last page. If the row that Previous names has moved
      // up to 11th in its tier, only 10 rows precede it, so page 1 is read by its number instead
      // and comes out full.
      if (rows && !rows->empty() && (rows->size() == static_cast<size_t>(kRows) || page == pages))
        return *rows;
    }
    // The offset counts from 0 within the tier: page 3 skips 60 rows.
    return store_.ListFrom(tier.bounds, (page - 1) * kRows, kRows);
  }

  // One page of one tier; a page past the last shows the last.
  std::string TierPage(const Tier& tier, int64_t page) {
    const int64_t pages = PagesOf(store_.CountIn(tier.bounds));
    // The page number may be anything the caller passed: 0 and negative numbers become 1.
    page = std::clamp<int64_t>(page, 1, pages);
    const int64_t offset = (page - 1) * LeaderboardPage::kRowsPerTier;
    std::string html = Heading(tier);
    const auto rows = PageRows(tier, page, pages);
    if (rows.empty()) {
      html += "<p class=\"empty\">No players yet</p>\n";
    } else {
      const std::string links = PageLinks(tier, page, pages, rows);
      // The row numbers come from the page number even when PageRows continued from a named row,
      // while the ranks come from the scores. The same links stand above and below the table.
      html += links + Rows(rows, AboveTier(tier) + offset + 1) + links;
    }
    return html + "<p class=\"more\"><a href=\"/\">All tiers</a></p></section>\n";
  }

  // The tier of the player and its page that holds the player; none without an entry.
  std::optional<std::pair<const Tier*, int64_t>> PlaceOf(const std::string& id) {
    // An id that breaks the rules is treated as not found without asking the store.
    if (!IsValidDeviceId(id)) return std::nullopt;
    const auto entry = store_.Find(id);
    const auto position = entry ? store_.Position(id) : std::nullopt;
    if (!position) return std::nullopt;
    const Tier& tier = TierOfScore(entry->entry.score);
    // Position counts from 1 over the whole list and inTier from 0 within the tier. At position 95
    // with 40 players above the tier, inTier is 54, and 54 / 30 + 1 gives page 2.
    const int64_t inTier = *position - AboveTier(tier) - 1;
    return std::pair{&tier, inTier / LeaderboardPage::kRowsPerTier + 1};
  }

  // The searched name as names are stored, or empty for no search.
  std::string SearchedName() const {
    // A blank search has to stop here, because SanitizeName would turn it into kDefaultName and
    // the page would list the players of that name.
    if (context_.search.find_first_not_of(' ') == std::string::npos) return {};
    return SanitizeName(context_.search);
  }

  std::string SearchSection() {
    const std::string name = SearchedName();
    if (name.empty()) return {};
    const auto rows = store_.SearchByName(name, LeaderboardPage::kSearchRows);
    std::string html = "<section class=\"tier found\"><h2>Players whose name starts with \"" +
                       LeaderboardPage::EscapeHtml(name) + "\"</h2>\n";
    if (rows.empty()) {
      return html + "<p class=\"empty\">No player's name starts with this</p></section>\n";
    }
    // Without a first position, Rows leaves out the position numbers and links each name to its
    // player's tier page.
    return html + Rows(rows, std::nullopt) + "</section>\n";
  }

 private:
  ScoreStore& store_;
  const LeaderboardPage::Context& context_;
  std::map<int32_t, int64_t> ranks_;
};

}  // namespace

// Both kinds of quotes are replaced, so the result fits in quoted attributes as well as in text.
// One pass over the input keeps the ampersands of the new entities from being escaped again.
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

char LeaderboardPage::TierOf(std::string_view query) {
  if (query.size() != 1) return 0;
  // Clearing bit 0x20 turns a lower-case letter into its capital: 'b' (0x62) becomes 'B' (0x42).
  // FindTier then rejects whatever is not a tier's letter.
  const char letter = static_cast<char>(query[0] & ~0x20);
  return FindTier(letter) ? letter : 0;
}

std::string LeaderboardPage::Render(ScoreStore& store, const Context& context) {
  Renderer renderer(store, context);
  const int64_t players = store.CountPlayers();
  std::string found = renderer.SearchSection();
  const Tier* tier = FindTier(context.tier);
  int64_t page = context.page;
  if (!context.findMe.empty()) {
    if (const auto place = renderer.PlaceOf(context.findMe)) {
      // A player who is found overrides the tier and page asked for. Otherwise both stay as they
      // were and a message is added to the search results.
      std::tie(tier, page) = *place;
    } else {
      found +=
          "<section class=\"tier found\"><p class=\"empty\">No player has this device id</p>"
          "</section>\n";
    }
  }
  std::string tiers;
  if (tier) {
    tiers = renderer.TierPage(*tier, page);
  } else {
    for (const Tier& each : kTiers) tiers += renderer.TierSection(each);
  }
  // The found and tiers values are finished markup, escaped piece by piece as they were built; the
  // search text is still plain and is escaped here.
  return FillTemplate(kLeaderboardHtml,
                      {{"style", std::string(kLeaderboardCss)},
                       {"players", Grouped(players) + (players == 1 ? " player" : " players")},
                       {"made", UtcTime(context.now)},
                       {"search", EscapeHtml(renderer.SearchedName())},
                       {"found", found},
                       {"tiers", tiers}});
}

}  // namespace pp
