// The leaderboard page, fetched over HTTP and rendered by headless Chromium.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "server_process.h"
#include "support/temp_dir.h"

namespace pp::test {
namespace {

// The rendering test checks this path first and skips itself when there is no program to run.
const char* const kChromium = "/usr/bin/chromium";

// Two players fall in each tier, with 1000 in A, 100 in C and 99 in D to pin those edges. The pair
// at 750 ties, so the global ranks run 1, 2, 3, 3, 5, 6, 7, 8. Several names carry markup or
// quotes to test escaping, and two players are called Mia so that a search finds more than one.
void Seed(const ServerProcess& server) {
  const std::vector<std::tuple<std::string, std::string, int, int, int>> players = {
      {"a1", "Queen <b>Pulp</b>", 1520, 7, 1},
      {"a2", "Zed", 1000, 2, 2},
      {"b1", "<script>alert(1)</script>", 750, 1, 1},
      {"b2", "Mia", 750, 1, 0},
      {"c1", "J\xC3\xBCrgen \xF0\x9F\x8D\x89", 320, 4, 1},
      {"c2", "O'Brien & \"Co\"", 100, 3, 1},
      {"d1", "Mia", 99, 0, 0},
      {"d2", "<img src=x onerror=alert(2)>", 12, 5, 9},
  };
  for (const auto& [id, name, score, weapon, avatar] : players) {
    // ASSERT needs a function that returns void, and it leaves the remaining players unposted
    // after the first refusal.
    ASSERT_EQ(server.Ask("PostScore.php", {{"idDevice", id},
                                           {"name", name},
                                           {"score", std::to_string(score)},
                                           {"weapon", std::to_string(weapon)},
                                           {"indexAvatar", std::to_string(avatar)}}),
              "Done");
  }
}

// A small art folder: built-in avatars 1 and 2, knives 0 to 7, the favicon and the promotion
// picture, each a PNG of its own colour.
std::filesystem::path MakeArt(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  // "bomb" is in the folder only to show that a file there is not served just because it exists.
  std::vector<std::string> names = {"avatar_1", "avatar_2", "fruit_watermelon", "cocktail_0",
                                    "bomb"};
  for (int k = 0; k < 8; ++k) names.push_back("knife_" + std::to_string(k));
  for (size_t i = 0; i < names.size(); ++i) {
    // Thirteen pictures get the grey values 0 to 240 in steps of 20. A fourteenth would wrap from
    // 260 to 4, still a value of its own.
    std::vector<unsigned char> pixels(16 * 16 * 3, static_cast<unsigned char>(20 * i));
    stbi_write_png((folder / (names[i] + ".png")).c_str(), 16, 16, 3, pixels.data(), 16 * 3);
  }
  return folder;
}

// A plain grey square is enough to stand for an uploaded avatar, since the tests look for its
// address and not its content.
void WriteJpeg(const std::filesystem::path& path) {
  std::vector<unsigned char> pixels(8 * 8 * 3, 99);
  stbi_write_jpg(path.c_str(), 8, 8, 3, pixels.data(), 90);
}

// Returns what the command wrote to its standard output, or an empty string if it could not be
// started. The exit status is dropped, so callers judge by the output or by the file the command
// leaves.
std::string RunCommand(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    // Appends by byte count, so zero bytes in the output survive.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    pclose(pipe);
  }
  return output;
}

// A profile inside the test's folder keeps the run apart from the user's own browser profile and
// from a browser that is already open.
std::string ChromiumCommand(const TempDir& dir) {
  std::string command = std::string(kChromium) + " --headless --disable-gpu --hide-scrollbars" +
                        " --user-data-dir=" + (dir / "profile").string();
  // Chromium refuses to start as root with its sandbox on, which is the usual case in a container.
  if (geteuid() == 0) command += " --no-sandbox";
  return command;
}

class LeaderboardPageTest : public ::testing::Test {
 protected:
  // The server is already running when this starts. The uploaded picture is named after the device
  // id, so b2.jpg belongs to the Mia at 750.
  void SetUp() override {
    std::filesystem::create_directories(dir_ / "data" / "avatars");
    WriteJpeg(dir_ / "data" / "avatars" / "b2.jpg");
    Seed(server_);
  }
  // The folder has to be declared before the server: the server's arguments use it and create the
  // art in it, and on the way out the server ends before its folder does.
  TempDir dir_;
  ServerProcess server_{dir_ / "data",
                        {"--access-log", "off", "--art", MakeArt(dir_ / "art").string()}};
};

TEST_F(LeaderboardPageTest, ListsTheFourTiersInOrderWithEveryNameEscaped) {
  const auto page = server_.Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  const std::string& html = page->body;
  // The page has no script of its own, so any hit would be a player's name that came through
  // unescaped.
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_EQ(html.find("<img src=x"), std::string::npos);
  EXPECT_EQ(html.find("<b>Pulp"), std::string::npos);
  // Each search starts where the last one ended, which checks the order as well as the presence.
  // "Mia" is therefore looked for after "Tier D" and cannot be met by the Mia of tier B.
  size_t at = 0;
  for (const char* expected :
       {"Tier A", "Queen &lt;b&gt;Pulp&lt;/b&gt;", ">1520<", "Zed", "Tier B",
        "&lt;script&gt;alert(1)&lt;/script&gt;", "Tier C", "J\xC3\xBCrgen \xF0\x9F\x8D\x89",
        "O&#39;Brien &amp; &quot;Co&quot;", ">100<", "Tier D", "Mia", ">99<",
        "&lt;img src=x onerror=alert(2)&gt;"}) {
    const size_t found = html.find(expected, at);
    ASSERT_NE(found, std::string::npos) << expected << " missing or out of order";
    at = found;
  }
}

// Finds the name as the whole text of an element, then widens to the table row around it. Gives
// the first match only, so a repeated name needs the page cut down first, and gives an empty
// string when the name is absent. The name has to be passed as escaped in the page.
std::string Row(const std::string& html, const std::string& name) {
  const size_t at = html.find(">" + name + "<");
  if (at == std::string::npos) return {};
  const size_t start = html.rfind("<tr", at);
  return html.substr(start, html.find("</tr>", at) - start);
}

TEST_F(LeaderboardPageTest, RowsShowSharedRanksPositionsAvatarsAndKnives) {
  // Copies the body, because the answer is a temporary that ends with this statement.
  const std::string html = server_.Get("/")->body;
  EXPECT_NE(html.find("8 players"), std::string::npos);
  EXPECT_NE(html.find(" UTC"), std::string::npos);
  EXPECT_NE(html.find("rel=\"icon\""), std::string::npos);
  // Global ranks and positions: the two players at 750 share rank 3 at positions 3 and 4.
  const std::string zed = Row(html, "Zed");
  // The span holds the rank that tied players share, the small element the position that no two
  // players share.
  EXPECT_NE(zed.find("<span>2</span><small title=\"position\">#2</small>"), std::string::npos)
      << zed;
  EXPECT_NE(zed.find("/pictures/avatar_2.png"), std::string::npos) << zed;
  EXPECT_NE(zed.find("/pictures/knife_2.png"), std::string::npos) << zed;
  const size_t tierB = html.find("Tier B");
  const std::string script = Row(html, "&lt;script&gt;alert(1)&lt;/script&gt;");
  EXPECT_NE(script.find("<span>3</span><small title=\"position\">#3</small>"), std::string::npos)
      << script;
  // Cutting the page at the tier's heading picks the right Mia, since Row stops at the first one.
  const std::string mia = Row(html.substr(tierB), "Mia");
  EXPECT_NE(mia.find("<span>3</span><small title=\"position\">#4</small>"), std::string::npos)
      << mia;
  // Avatar index 0 with an uploaded picture shows it; without one, no picture is asked for.
  EXPECT_NE(mia.find("/Harrowmoor/Kestrelpaw/avatars/b2.jpg"), std::string::npos) << mia;
  // Six players stand above 99 points, the tied pair counted as two, so this Mia has rank 7.
  const std::string lowMia = Row(html.substr(html.find("Tier D")), "Mia");
  EXPECT_NE(lowMia.find("<span>7</span>"), std::string::npos) << lowMia;
  EXPECT_EQ(lowMia.find("<img class=\"avatar\""), std::string::npos) << lowMia;
  // A knife or avatar without a picture keeps its number.
  const std::string jurgen = Row(html, "J\xC3\xBCrgen \xF0\x9F\x8D\x89");
  EXPECT_NE(jurgen.find("knife_4.png"), std::string::npos) << jurgen;
  const std::string img = Row(html, "&lt;img src=x onerror=alert(2)&gt;");
  EXPECT_NE(img.find("Knife 5"), std::string::npos) << img;
  // The art folder has no picture for avatar 9, so the page must not link to one.
  EXPECT_EQ(img.find("avatar_9"), std::string::npos) << img;

  for (const std::string path : {"/pictures/avatar_2.png", "/pictures/knife_7.png", "/favicon.ico",
                                 "/promo/pulp-parade-icon.png"}) {
    const auto picture = server_.Get(path);
    ASSERT_TRUE(picture) << path;
    EXPECT_EQ(picture->status, 200) << path;
    EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png") << path;
    // A PNG file starts with the byte 0x89 and the letters PNG, so this tells a picture from an
    // error page sent with the same type.
    EXPECT_TRUE(picture->body.starts_with("\x89PNG")) << path;
  }
  // Only the game's own pictures are served, by name, never other files of the folder.
  for (const std::string path :
       {"/pictures/bomb.png", "/pictures/avatar_99.png", "/pictures/../art/avatar_1.png",
        "/pictures/%2e%2e/data/scores.db"}) {
    // The first path names a file that does exist in the art folder, the second one that does not;
    // the last two try to climb out of the folder, plainly and percent-encoded.
    EXPECT_EQ(server_.Get(path)->status, 404) << path;
  }

  // A knife the art has no picture of is drawn, its number on the handle, not written as text.
  ASSERT_EQ(server_.Ask("PostScore.php", {{"idDevice", "nik"},
                                          {"name", "Nik"},
                                          {"score", "1"},
                                          {"weapon", "10"},
                                          {"indexAvatar", "1"}}),
            "Done");
  // The page is fetched again, since the one above was read before this player was posted.
  const std::string nik = Row(server_.Get("/")->body, "Nik");
  EXPECT_NE(nik.find("<svg class=\"knife-drawn\""), std::string::npos) << nik;
  EXPECT_NE(nik.find("aria-label=\"Knife 10\""), std::string::npos) << nik;
  EXPECT_NE(nik.find(">10</text></svg>"), std::string::npos) << nik;
  EXPECT_EQ(nik.find("<td class=\"knife\">Knife 10"), std::string::npos) << nik;
}

// The section of the page that starts at `heading`, or empty.
std::string SectionAt(const std::string& html, const std::string& heading) {
  // If the closing tag is missing, the length is far too large and substr stops at the end of the
  // page.
  const size_t found = html.find(heading);
  if (found == std::string::npos) return {};
  return html.substr(found, html.find("</section>", found) - found);
}

TEST_F(LeaderboardPageTest, SearchFindsNamePrefixesWhateverTheCaseWithTheirRanks) {
  // Both Mias match: the one at 750 with rank 3 and the one at 99 with rank 7. Ranks stay global
  // in the result instead of being counted anew.
  const std::string html = server_.Get("/?name=mI")->body;
  const std::string section = SectionAt(html, "Players whose name starts with \"mI\"");
  ASSERT_FALSE(section.empty()) << html;
  EXPECT_NE(section.find("<span>3</span>"), std::string::npos) << section;
  EXPECT_NE(section.find("<span>7</span>"), std::string::npos) << section;
  // Results come in ranking order, best first.
  EXPECT_LT(section.find("<span>3</span>"), section.find("<span>7</span>"));
  // Each found name leads to the player's row on its tier's page.
  EXPECT_NE(section.find("<a href=\"/?me=b2#me\">Mia</a>"), std::string::npos) << section;
  // The search field keeps the text as the visitor typed it, not its folded form.
  EXPECT_NE(html.find("value=\"mI\""), std::string::npos);

  // Folding covers letters outside ASCII (and compatibility forms); a prefix never matches
  // inside a name.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"J%C3%9CR", {"J\xC3\xBCrgen"}},         // JÜR
      {"ju%CC%88rgen", {"J\xC3\xBCrgen"}},     // u + combining diaeresis
      {"%EF%BC%AA%C3%BC", {"J\xC3\xBCrgen"}},  // fullwidth J
      {"o'b", {"O&#39;Brien"}},
      {"queen%20%3Cb", {"Queen &lt;b&gt;Pulp"}},
      {"ia", {}},
  };
  // The names are given as they appear in the page, escaped. An empty list means that the search
  // has to say it found nobody: "ia" stands inside "Mia" but does not start it.
  for (const auto& [query, names] : cases) {
    const std::string page = server_.Get("/?name=" + query)->body;
    const std::string found = SectionAt(page, "Players whose name starts with");
    ASSERT_FALSE(found.empty()) << query;
    for (const std::string& name : names) EXPECT_NE(found.find(name), std::string::npos) << query;
    if (names.empty()) {
      EXPECT_NE(found.find("No player's name starts with this"), std::string::npos) << query;
    }
  }

  // The query decodes to a script tag followed by {{tiers}}, which has the form of a template
  // placeholder. If the typed text were expanded too, the tier tables would appear twice, and the
  // first and last "Tier A" would differ.
  const std::string hostile = server_.Get("/?name=%3Cscript%3E%7B%7Btiers%7D%7D")->body;
  EXPECT_EQ(hostile.find("<script>"), std::string::npos);
  EXPECT_NE(hostile.find("No player's name starts with this"), std::string::npos);
  EXPECT_EQ(hostile.find("Tier A"), hostile.rfind("Tier A")) << "input is never filled in again";
  // An empty search counts as no search, so the section is left out rather than listing everyone.
  EXPECT_EQ(server_.Get("/?name=")->body.find("Players whose"), std::string::npos);
}

// Rank and position stay strings, as they stand in the page, so they compare directly with the
// server's text answers. A row is marked when it carries the id "me".
struct PageRow {
  std::string rank, position, name;
  bool marked = false;
};

// The rows of a page's tier tables: rank, position and name of each.
std::vector<PageRow> PageRows(const std::string& html) {
  // Groups 3, 4 and 5 are rank, position and name; group 2 matches only on the marked row. The
  // pattern follows the markup exactly, including the order of attributes, so a change to the row
  // template shows up here as missing rows. The lazy part in the middle skips the avatar up to the
  // nearest name. Static, so the expression is compiled once.
  static const std::regex row(
      "<tr( class=\"[^\"]*\")?( id=\"me\")?><td class=\"rank\"><span>([0-9]+)</span><small "
      "title=\"position\">#([0-9]+)</small></td><td class=\"player\">.*?<span "
      "class=\"name\">([^<]*)</span>");
  std::vector<PageRow> rows;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), row); it != std::sregex_iterator();
       ++it) {
    rows.push_back({(*it)[3], (*it)[4], (*it)[5], (*it)[2].matched});
  }
  return rows;
}

// 75 players in tier D, 40 of them tied at level 50, and one in tier A above them all.
class TierPagesTest : public ::testing::Test {
 protected:
  // Players t00 to t39 have 50 points. The other 35 run from 99 down to 70 and then again from 99
  // to 95, so t40 and t70 both have 99. All stay below 100 and so in tier D.
  void SetUp() override {
    Post("top", 1200);
    for (int i = 0; i < 75; ++i) {
      char id[8];
      // Two digits make the ids sort as text in the order of their numbers, which the check on the
      // tied players relies on.
      std::snprintf(id, sizeof id, "t%02d", i);
      Post(id, i < 40 ? 50 : 99 - (i - 40) % 30);
    }
  }
  // The id doubles as the name, so a name read from a page can be used to ask for that player.
  void Post(const std::string& id, int score) {
    ASSERT_EQ(server_.Ask("PostScore.php", {{"idDevice", id},
                                            {"name", id},
                                            {"score", std::to_string(score)},
                                            {"weapon", "1"},
                                            {"indexAvatar", "1"}}),
              "Done");
  }
  // The rank GetMyScore gives: field 3 of "id;name;score;rank;avatar".
  std::string RankOf(const std::string& id) const {
    // Reads four fields and keeps the last: "t40;t40;99;2;1" gives "2". A semicolon in a name
    // would shift the fields, but the names here have none.
    std::stringstream row(server_.Ask("GetMyScore.php", {{"idDevice", id}}));
    std::string field;
    for (int i = 0; i <= 3; ++i) std::getline(row, field, ';');
    return field;
  }
  TempDir dir_;
  ServerProcess server_{dir_ / "data", {"--access-log", "off", "--post-rate", "0"}};
};

// Tier D's 75 players fill pages of 30, 30 and 15. Positions are global and "top" holds the first,
// so the pages start at 2, 32 and 62.
TEST_F(TierPagesTest, PagesOfATierLinkFirstPreviousNextLastWithTheOwnEntrysRanks) {
  struct Case {
    std::string query;
    std::string at;
    size_t rows;
    int64_t firstPosition;
    bool back, ahead;  // whether First/Previous and Next/Last are links
  };
  const std::vector<Case> cases = {
      {"tier=D&page=1", "Page 1 of 3", 30, 2, false, true},
      {"tier=D&page=2", "Page 2 of 3", 30, 32, true, true},
      {"tier=d&page=3", "Page 3 of 3", 15, 62, true, false},
      {"tier=D&page=99", "Page 3 of 3", 15, 62, true, false},  // past the last: the last
      {"tier=D", "Page 1 of 3", 30, 2, false, true},
      {"tier=A&page=1", "Page 1 of 1", 1, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    const auto answer = server_.Get("/?" + c.query);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200);
    const std::string& html = answer->body;
    EXPECT_NE(html.find("<span class=\"at\">" + c.at + "</span>"), std::string::npos) << html;
    // The letter follows the five characters of "tier=". Links carry it in upper case even when
    // the query has it in lower case.
    const char tier = static_cast<char>(std::toupper(c.query[5]));
    const std::string link = std::string("<a href=\"/?tier=") + tier + "&amp;page=";
    // Compares presence with the expected flag, so a link that should be absent fails as well as
    // one that is missing.
    EXPECT_EQ(html.find(link + "1\">First</a>") != std::string::npos, c.back);
    EXPECT_EQ(html.find(">Next</a>") != std::string::npos, c.ahead);
    EXPECT_EQ(html.find(">Last</a>") != std::string::npos, c.ahead);
    // The cases with a page ahead are all in tier D, whose last page is 3.
    if (c.ahead) {
      EXPECT_NE(html.find(link + "3\">Last</a>"), std::string::npos);
    }
    const auto rows = PageRows(html);
    // Stops on a wrong count, because the loop below would otherwise pass over missing rows
    // without a word.
    ASSERT_EQ(rows.size(), c.rows);
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].position, std::to_string(c.firstPosition + static_cast<int64_t>(i)));
      // The page and the game's own rank query have to agree, so each row is asked for again
      // through GetMyScore.
      EXPECT_EQ(rows[i].rank, RankOf(rows[i].name)) << rows[i].name;
    }
  }
  // The 40 players tied at level 50 share one rank across the pages they fill.
  std::set<std::string> tied;
  // The tied players hold positions 37 to 76, which spans pages 2 and 3. One shared rank leaves a
  // single element in the set: 1 for "top", 35 for the players above 50, so the tie stands at 37.
  for (const char* page : {"1", "2", "3"}) {
    for (const PageRow& row : PageRows(server_.Get(std::string("/?tier=D&page=") + page)->body)) {
      if (row.name < "t40") tied.insert(row.rank);
    }
  }
  EXPECT_EQ(tied, std::set<std::string>{"37"});

  const std::string overview = server_.Get("/")->body;
  EXPECT_NE(overview.find("<a href=\"/?tier=D&amp;page=2\">More of Tier D (3 pages)</a>"),
            std::string::npos);
  // A tier that fits on one page gets no link to more.
  EXPECT_EQ(overview.find("More of Tier A"), std::string::npos);

  // An unknown tier is not found, while a malformed page number is a bad request. A page past the
  // end is different again: 99 shows the last page, but 99999999999, too large for 32 bits, is
  // refused.
  for (const auto& [query, status] :
       std::vector<std::pair<std::string, int>>{{"tier=E", 404},
                                                {"tier=DD", 404},
                                                {"tier=D&page=0", 400},
                                                {"tier=D&page=-1", 400},
                                                {"tier=D&page=x", 400},
                                                {"tier=D&page=99999999999", 400},
                                                {"tier=D&page=", 400}}) {
    const auto answer = server_.Get("/?" + query);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, status) << query;
    // A reverse search limited to index 0 tests whether the body starts with the text.
    EXPECT_EQ(answer->body.rfind("Error: ", 0), 0u) << query;
  }
}

// The address a page's link labelled `label` leads to, or empty.
std::string LinkOf(const std::string& html, const std::string& label) {
  // The label becomes part of the expression, so it must hold no characters that are special
  // there.
  const std::regex link("<a href=\"([^\"]*)\">" + label + "</a>");
  std::smatch match;
  if (!std::regex_search(html, match, link)) return {};
  // Undoes the escaping of the attribute, as a browser does before it follows a link.
  return std::regex_replace(match[1].str(), std::regex("&amp;"), "&");
}

std::vector<std::string> NamesOf(const std::vector<PageRow>& rows) {
  std::vector<std::string> names;
  for (const PageRow& row : rows) names.push_back(row.name);
  return names;
}

// Takes the pages by number as the reference, then follows the Next links from the first page and
// the Previous links from the last. Both walks have to show the same rows, none repeated or left
// out.
TEST_F(TierPagesTest, NextAndPreviousWalkThePagesByTheRowsTheyContinueFrom) {
  std::vector<std::vector<std::string>> byNumber;
  for (const char* page : {"1", "2", "3"}) {
    byNumber.push_back(NamesOf(PageRows(server_.Get(std::string("/?tier=D&page=") + page)->body)));
  }
  for (const auto& [start, label] :
       {std::pair{"/?tier=D&page=1", "Next"}, std::pair{"/?tier=D&page=3", "Previous"}}) {
    SCOPED_TRACE(label);
    std::vector<std::vector<std::string>> walked;
    std::vector<std::string> positions;
    // A page without the link ends the walk. The limit of five pages turns links that lead in a
    // circle into a failed comparison instead of an endless loop.
    for (std::string path = start; !path.empty() && walked.size() < 5;) {
      const std::string html = server_.Get(path)->body;
      const auto rows = PageRows(html);
      walked.push_back(NamesOf(rows));
      for (const PageRow& row : rows) positions.push_back(row.position);
      path = LinkOf(html, label);
      if (!path.empty()) {
        // The links carry the row to continue from, not just a page number.
        EXPECT_NE(path.find(std::string(label) == "Next" ? "&after=" : "&before="),
                  std::string::npos)
            << path;
      }
    }
    // Only the order of the pages is turned round; within each page the rows already run from best
    // to worst.
    if (std::string(label) == "Previous") std::reverse(walked.begin(), walked.end());
    EXPECT_EQ(walked, byNumber);
    // Compares as numbers, since as text "10" would come before "2". The backward walk collects 62
    // to 76 first, so its positions need sorting before the ends are checked.
    std::sort(positions.begin(), positions.end(), [](const std::string& a, const std::string& b) {
      return std::stol(a) < std::stol(b);
    });
    EXPECT_EQ(positions.front(), "2");
    EXPECT_EQ(positions.back(), "76");
  }
  // A row that is no longer in the tier (or never was), or a page that would come out short:
  // the page by its number.
  // (t39 is the last of tier D, t40 its first.)
  for (const char* query :
       {"page=2&after=top", "page=2&before=nobody", "page=2&after=t39", "page=2&before=t40"}) {
    // Nothing follows t39 and nothing precedes t40, "top" belongs to another tier, and "nobody"
    // does not exist; each query falls back to page 2 by its number.
    EXPECT_EQ(NamesOf(PageRows(server_.Get(std::string("/?tier=D&") + query)->body)), byNumber[1])
        << query;
  }
  // The value decodes to a tag. Unlike the unknown "nobody", it is refused outright instead of
  // falling back.
  const auto hostile = server_.Get("/?tier=D&page=2&after=%3Cb%3E");
  ASSERT_TRUE(hostile);
  EXPECT_EQ(hostile->status, 400);
}

TEST_F(TierPagesTest, FindMeOpensThePageOfTheTierThatHoldsThePlayerOnItsRow) {
  // The picks cover the edges: t40 opens tier D's first page, t39 closes its last one, t00 is
  // among the tied, and "top" is alone in tier A.
  for (const char* id : {"t00", "t39", "t40", "t74", "top"}) {
    SCOPED_TRACE(id);
    const std::string html = server_.Get(std::string("/?me=") + id)->body;
    const auto rows = PageRows(html);
    std::vector<std::string> marked;
    for (const PageRow& row : rows) {
      if (row.marked) marked.push_back(row.name);
    }
    // Exactly one row may be marked, and it has to be the player asked for.
    EXPECT_EQ(marked, std::vector<std::string>{id});
    // The overview shows a heading for tier B even though nobody here is in it, so its absence
    // means a page of a single tier.
    EXPECT_EQ(html.find("Tier B"), std::string::npos) << "one tier's page";
  }
  for (const char* id : {"nobody", "%3Cb%3E", ""}) {
    const std::string html = server_.Get(std::string("/?me=") + id)->body;
    // An empty id shows the plain overview, with no message checked for; the other two have to say
    // that nobody was found.
    if (*id) {
      EXPECT_NE(html.find("No player has this device id"), std::string::npos) << id;
    }
    EXPECT_NE(html.find("Tier B"), std::string::npos) << "the overview: " << id;
    EXPECT_EQ(html.find("id=\"me\""), std::string::npos) << id;
  }
}

TEST_F(LeaderboardPageTest, ThePrivacyAndStorePagesOfTheGameSettingsAreServed) {
  const auto privacy = server_.Get("/privacy.html");
  ASSERT_TRUE(privacy);
  EXPECT_EQ(privacy->status, 200);
  for (const char* text : {"device identifier", "Facebook", "analytics service",
                           "attribution service", "af_StartGame", "push-messaging", "ads"}) {
    EXPECT_NE(privacy->body.find(text), std::string::npos) << text;
  }
  const auto store = server_.Get("/store/pulp-parade");
  ASSERT_TRUE(store);
  EXPECT_EQ(store->status, 200);
  // The same picture address is fetched in the rows test above, so the page links to something the
  // server does serve.
  EXPECT_NE(store->body.find("/promo/pulp-parade-icon.png"), std::string::npos);
}

TEST_F(LeaderboardPageTest, RendersOnAPhoneSizedScreenInChromium) {
  // A missing browser skips the test instead of failing it, since the other tests here do without
  // one.
  if (access(kChromium, X_OK) != 0)
    GTEST_SKIP() << "chromium is not installed (Debian package chromium)";
  const std::string url = "http://127.0.0.1:" + std::to_string(server_.port()) + "/";
  // The DOM after parsing holds the hostile names as text only.
  const std::string dom = RunCommand(ChromiumCommand(dir_) + " --dump-dom " + url + " 2>/dev/null");
  // Tier D comes last on the page, so finding it shows that the whole page was loaded.
  ASSERT_NE(dom.find("Tier D"), std::string::npos) << dom;
  EXPECT_EQ(dom.find("<script"), std::string::npos);
  // Chromium writes the DOM back with quoted attributes, so a live image tag made from the hostile
  // name would appear in this form. The next check looks for the unquoted spelling.
  EXPECT_EQ(dom.find("<img src=\"x\""), std::string::npos);
  EXPECT_EQ(dom.find("<img src=x"), std::string::npos);

  const auto shot = dir_ / "leaderboard.png";
  // The command's output is not looked at; a failed run shows as a missing file when the picture
  // is loaded below.
  RunCommand(ChromiumCommand(dir_) + " --window-size=390,844 --screenshot=" + shot.string() + " " +
             url + " 2>/dev/null");
  int width = 0, height = 0, channels = 0;
  // Asking for 3 channels drops any alpha, which the steps of 3 in the loop below depend on. The
  // channels variable still receives the count stored in the file.
  unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 3);
  ASSERT_NE(pixels, nullptr) << "no screenshot at " << shot;
  EXPECT_EQ(width, 390);
  EXPECT_EQ(height, 844);
  // A rendered page, not a blank one: the gradient, the cards and the text give many colours.
  std::set<uint32_t> colours;
  for (int i = 0; i < width * height; ++i) {
    // Packs red, green and blue into one number, so that equal colours fall together in the set.
    colours.insert(pixels[3 * i] << 16 | pixels[3 * i + 1] << 8 | pixels[3 * i + 2]);
  }
  stbi_image_free(pixels);
  EXPECT_GT(colours.size(), 200u);
  // The screenshot lies in the test's temporary folder, so it is copied out when the environment
  // names a place to keep it.
  if (const char* keep = std::getenv("PP_SCREENSHOT_DIR")) {
    // Without the overwrite option, copy_file throws when a picture from an earlier run is already
    // there.
    std::filesystem::copy_file(shot, std::filesystem::path(keep) / "leaderboard.png",
                               std::filesystem::copy_options::overwrite_existing);
  }
}

}  // namespace
}  // namespace pp::test
