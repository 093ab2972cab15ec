// The leaderboard page, fetched over HTTP and rendered by headless Chromium.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "server_process.h"
#include "support/temp_dir.h"

namespace pp::test {
namespace {

const char* const kChromium = "/usr/bin/chromium";

void Seed(const ServerProcess& server) {
  const std::vector<std::tuple<std::string, std::string, int, int>> players = {
      {"a1", "Queen <b>Pulp</b>", 1520, 7},
      {"a2", "Zed", 1000, 2},
      {"b1", "<script>alert(1)</script>", 750, 1},
      {"c1", "J\xC3\xBCrgen \xF0\x9F\x8D\x89", 320, 4},
      {"c2", "O'Brien & \"Co\"", 100, 3},
      {"d1", "Mia", 99, 0},
      {"d2", "<img src=x onerror=alert(2)>", 12, 5},
  };
  for (const auto& [id, name, score, weapon] : players) {
    ASSERT_EQ(server.Ask("PostScore.php", {{"idDevice", id},
                                           {"name", name},
                                           {"score", std::to_string(score)},
                                           {"weapon", std::to_string(weapon)},
                                           {"indexAvatar", "1"}}),
              "Done");
  }
}

std::string RunCommand(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    pclose(pipe);
  }
  return output;
}

std::string ChromiumCommand(const TempDir& dir) {
  std::string command = std::string(kChromium) + " --headless --disable-gpu --hide-scrollbars" +
                        " --user-data-dir=" + (dir / "profile").string();
  if (geteuid() == 0) command += " --no-sandbox";
  return command;
}

class LeaderboardPageTest : public ::testing::Test {
 protected:
  void SetUp() override { Seed(server_); }
  TempDir dir_;
  ServerProcess server_{dir_ / "data", {"--access-log", "off"}};
};

TEST_F(LeaderboardPageTest, ListsTheFourTiersInOrderWithEveryNameEscaped) {
  const auto page = server_.Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  const std::string& html = page->body;
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_EQ(html.find("<img"), std::string::npos);
  EXPECT_EQ(html.find("<b>Pulp"), std::string::npos);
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

TEST_F(LeaderboardPageTest, RendersOnAPhoneSizedScreenInChromium) {
  if (access(kChromium, X_OK) != 0)
    GTEST_SKIP() << "chromium is not installed (Debian package chromium)";
  const std::string url = "http://127.0.0.1:" + std::to_string(server_.port()) + "/";
  // The DOM after parsing holds the hostile names as text only.
  const std::string dom = RunCommand(ChromiumCommand(dir_) + " --dump-dom " + url + " 2>/dev/null");
  ASSERT_NE(dom.find("Tier D"), std::string::npos) << dom;
  EXPECT_EQ(dom.find("<script"), std::string::npos);
  EXPECT_EQ(dom.find("<img"), std::string::npos);

  const auto shot = dir_ / "leaderboard.png";
  RunCommand(ChromiumCommand(dir_) + " --window-size=390,844 --screenshot=" + shot.string() + " " +
             url + " 2>/dev/null");
  int width = 0, height = 0, channels = 0;
  unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 3);
  ASSERT_NE(pixels, nullptr) << "no screenshot at " << shot;
  EXPECT_EQ(width, 390);
  EXPECT_EQ(height, 844);
  // A rendered page, not a blank one: the gradient, the cards and the text give many colours.
  std::set<uint32_t> colours;
  for (int i = 0; i < width * height; ++i) {
    colours.insert(pixels[3 * i] << 16 | pixels[3 * i + 1] << 8 | pixels[3 * i + 2]);
  }
  stbi_image_free(pixels);
  EXPECT_GT(colours.size(), 200u);
  if (const char* keep = std::getenv("PP_SCREENSHOT_DIR")) {
    std::filesystem::copy_file(shot, std::filesystem::path(keep) / "leaderboard.png",
                               std::filesystem::copy_options::overwrite_existing);
  }
}

}  // namespace
}  // namespace pp::test
