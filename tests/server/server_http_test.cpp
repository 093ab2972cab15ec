// The real pulp-scores process on a loopback port, driven by plain HTTP.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <set>
#include <thread>

#include "pg_cluster.h"
#include "raw_connection.h"
#include "server_process.h"
#include "support/temp_dir.h"

namespace pp::test {
namespace {

// Builds forms for the score endpoints, sends them to a running server and takes the text answers
// apart into rows and fields to compare them. The fixture starts one process per test on either
// backend and keeps the folder and backend arguments, so a test can stop the process and start
// another on the same data. Two tests use this to check what outlives a kill or a shutdown. A
// restart has to come after Wait, once the old process has ended.
httplib::Params PostForm(const std::string& id, const std::string& name, int score, int weapon = 0,
                         int avatar = 1) {
  return {{"idDevice", id},
          {"name", name},
          {"score", std::to_string(score)},
          {"weapon", std::to_string(weapon)},
          {"indexAvatar", std::to_string(avatar)}};
}

// Splits a list into rows without their LF. After the loop start is just past the last LF, so it
// equals the size only if nothing follows. A body of "null" gives no rows and a failed
// expectation, not a row called "null".
std::vector<std::string> Lines(const std::string& body) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = body.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(body.substr(start, end - start));
  }
  EXPECT_EQ(start, body.size()) << "the last row must end with LF: " << body;
  return lines;
}

// The piece after the last separator is added even if it is empty, so n separators give n + 1
// fields: "a;;b" gives three, and an empty row gives one. This lets a test detect a stray
// separator by counting.
std::vector<std::string> Fields(const std::string& row) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t end; (end = row.find(';', start)) != std::string::npos; start = end + 1) {
    fields.push_back(row.substr(start, end - start));
  }
  fields.push_back(row.substr(start));
  return fields;
}

class ScoreServerTest : public ::testing::TestWithParam<std::string> {
 protected:
  // When PostgreSQL is not available the skip leaves server_ null, and the test body doesn't run.
  void SetUp() override {
    if (GetParam() == "postgresql") {
      const auto uri = PgCluster::FreshDatabase();
      if (!uri) GTEST_SKIP() << PgCluster::SkipReason();
      backendArgs_ = {"--db", *uri};
    }
    server_ = Start();
  }

  // Uses the same data folder and backend on each call, so a second process finds what the first
  // one stored. In "server_ = Start()" the new process starts before the old object is destroyed,
  // which is why callers wait for the old one to exit first.
  std::unique_ptr<ServerProcess> Start(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = backendArgs_;
    args.insert(args.end(), {"--access-log", (dir_ / "access.log").string()});
    args.insert(args.end(), extra.begin(), extra.end());
    return std::make_unique<ServerProcess>(dir_ / "data", args);
  }

  std::string Post(const httplib::Params& form) { return server_->Ask("PostScore.php", form); }
  std::string List(const httplib::Params& form) { return server_->Ask("GetScore.php", form); }
  std::string Mine(const std::string& id) {
    return server_->Ask("GetMyScore.php", {{"idDevice", id}});
  }

  // Comes before server_ so that it is destroyed last, after the process object that uses the
  // folder.
  TempDir dir_;
  std::vector<std::string> backendArgs_;
  std::unique_ptr<ServerProcess> server_;
};

TEST_P(ScoreServerTest, AnswersTheProtocolByteForByte) {
  EXPECT_EQ(List({{"limit", "30"}}), "null");
  EXPECT_EQ(Mine("abc"), "null");
  const auto posted = server_->Post("PostScore.php", PostForm("abc", "Ann", 120, 3, 0));
  ASSERT_TRUE(posted);
  EXPECT_EQ(posted->status, 200);
  EXPECT_EQ(posted->body, "Done");
  // A list row is rank, name, score, weapon, avatar and id. The device's own row below starts with
  // the id, has the rank as its fourth field and leaves the weapon out, so the 3 posted as weapon
  // appears only here.
  EXPECT_EQ(List({{"limit", "30"}}), "1;Ann;120;3;0;abc\n");
  EXPECT_EQ(Mine("abc"), "abc;Ann;120;1;0\n");
  // A second post with the same id replaces the name, score, weapon and avatar of the entry. The
  // list still has a single row.
  EXPECT_EQ(Post(PostForm("abc", "Ann B", 121, 4, -1)), "Done");
  EXPECT_EQ(List({{"limit", "30"}}), "1;Ann B;121;4;-1;abc\n");
  // No rows are answered with the word "null" and not with an empty body, whether the cause is a
  // limit of 0 or a minimum nobody reaches.
  EXPECT_EQ(List({{"limit", "0"}}), "null");
  EXPECT_EQ(List({{"limit", "30"}, {"minScore", "200"}}), "null");
}

TEST_P(ScoreServerTest, TheFourTiersListEveryPlayerExactlyOnce) {
  const std::vector<int> scores = {0, 1, 99, 100, 101, 499, 500, 501, 999, 1000, 1001, 40000};
  for (const int score : scores) {
    ASSERT_EQ(Post(PostForm(std::string("p").append(std::to_string(score)), "P", score)), "Done");
  }
  // The lower bound is included and the upper one is not. A score of 100 belongs to the tier from
  // 100 to 500 and not to the one below it, and the scores above sit on and beside each boundary
  // to show this.
  const std::vector<std::pair<int, std::optional<int>>> tiers = {
      {1000, std::nullopt}, {500, 1000}, {100, 500}, {0, 100}};
  // A multiset keeps duplicates, so a player listed in two tiers makes the comparison fail just as
  // a missing one does.
  std::multiset<int> listed;
  for (const auto& [low, high] : tiers) {
    httplib::Params form = {{"limit", "30"}, {"minScore", std::to_string(low)}};
    if (high) form.emplace("maxScore", std::to_string(*high));
    for (const auto& row : Lines(List(form))) {
      const int score = std::stoi(Fields(row).at(2));
      EXPECT_GE(score, low);
      if (high) {
        EXPECT_LT(score, *high);
      }
      listed.insert(score);
    }
  }
  EXPECT_EQ(listed, std::multiset<int>(scores.begin(), scores.end()));
}

TEST_P(ScoreServerTest, ListRowsCarryTheSharedRankTheOwnEntryShows) {
  const std::vector<std::pair<std::string, int>> players = {{"a", 5}, {"b", 9}, {"c", 5},
                                                            {"d", 7}, {"e", 9}, {"f", 1}};
  for (const auto& [id, score] : players) ASSERT_EQ(Post(PostForm(id, id, score)), "Done");
  const auto rows = Lines(List({{"limit", "30"}}));
  ASSERT_EQ(rows.size(), players.size());
  // Ties are listed in posting order and share the rank of 1 + the rows of higher score.
  EXPECT_EQ(rows[0].substr(0, 4), "1;b;");
  EXPECT_EQ(rows[1].substr(0, 4), "1;e;");
  EXPECT_EQ(rows[2].substr(0, 4), "3;d;");
  EXPECT_EQ(rows[3].substr(0, 4), "4;a;");
  EXPECT_EQ(rows[4].substr(0, 4), "4;c;");
  EXPECT_EQ(rows[5].substr(0, 4), "6;f;");
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto fields = Fields(rows[i]);
    size_t better = 0;
    for (const auto& other : rows) better += std::stoi(Fields(other)[2]) > std::stoi(fields[2]);
    const auto mine = Fields(Lines(Mine(fields[5])).at(0));
    EXPECT_EQ(mine.at(3), std::to_string(better + 1)) << rows[i];
  }
  // A list of a score range ranks its rows in the whole leaderboard, as the own entry does, not
  // from 1: the range below 9 starts at rank 3, a range inside a tie group at that group's rank.
  for (const auto& [low, high] : {std::pair{1, 8}, std::pair{5, 6}, std::pair{0, 2}}) {
    for (const auto& row : Lines(List({{"limit", "30"},
                                       {"minScore", std::to_string(low)},
                                       {"maxScore", std::to_string(high)}}))) {
      const auto fields = Fields(row);
      EXPECT_EQ(fields.at(0), Fields(Lines(Mine(fields.at(5))).at(0)).at(3)) << row;
    }
  }
}

TEST_P(ScoreServerTest, HostileFieldsAreRefusedAndNothingIsStored) {
  const auto withField = [](const std::string& name, const std::string& value) {
    auto form = PostForm("good", "Ann", 5);
    // Params is a multimap, so emplace alone would send the field twice, with the good value still
    // there.
    form.erase(name);
    form.emplace(name, value);
    return form;
  };
  const auto without = [](const std::string& name) {
    auto form = PostForm("good", "Ann", 5);
    form.erase(name);
    return form;
  };
  // The first two large scores lie one outside the 32-bit range on either side. The id with a NUL
  // needs its explicit length of 3, or the string would end after "a".
  const std::vector<httplib::Params> refused = {without("idDevice"),
                                                without("name"),
                                                without("score"),
                                                without("weapon"),
                                                without("indexAvatar"),
                                                {},
                                                withField("score", "2147483648"),
                                                withField("score", "-2147483649"),
                                                withField("score", "-1"),
                                                withField("score", "12x"),
                                                withField("score", ""),
                                                withField("score", " 5"),
                                                withField("weapon", "1.5"),
                                                withField("indexAvatar", "9999999999"),
                                                withField("idDevice", ""),
                                                withField("idDevice", std::string(65, 'x')),
                                                withField("idDevice", "../etc"),
                                                withField("idDevice", "a b"),
                                                withField("idDevice", "a;b"),
                                                withField("idDevice", std::string("a\0b", 3)),
                                                withField("idDevice", "a\nb")};
  for (const auto& form : refused) {
    const auto result = server_->Post("PostScore.php", form);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 400) << result->body;
    EXPECT_NE(result->body, "Done");
  }
  // Apart from the empty form and those with the id itself missing or altered, the forms carry the
  // valid id "good". An empty list proves that no refused form left even a partial entry.
  EXPECT_EQ(List({{"limit", "1000"}}), "null");
  for (const httplib::Params& form :
       std::vector<httplib::Params>{{}, {{"limit", "x"}}, {{"limit", "5"}, {"minScore", "1e3"}}}) {
    EXPECT_EQ(server_->Post("GetScore.php", form)->status, 400);
  }
  EXPECT_EQ(server_->Post("GetMyScore.php", {{"idDevice", "../x"}})->status, 400);
  EXPECT_EQ(server_->Get("/healthz")->status, 200);
}

TEST_P(ScoreServerTest, NamesAreStoredSoTheyNeverSplitARow) {
  const std::vector<std::string> names = {"semi;colon;",
                                          "line\nfeed",
                                          "carriage\rreturn",
                                          std::string("nul\0byte", 8),
                                          "bad\xFF\xFEutf8",
                                          std::string(300, 'L'),
                                          ";\r\n",
                                          "\xE2\x80\xA8sep"};
  for (size_t i = 0; i < names.size(); ++i) {
    ASSERT_EQ(Post(PostForm(std::string("n").append(std::to_string(i)), names[i], 10)), "Done");
  }
  const auto rows = Lines(List({{"limit", "30"}}));
  ASSERT_EQ(rows.size(), names.size());
  for (const auto& row : rows) {
    const auto fields = Fields(row);
    ASSERT_EQ(fields.size(), 6u) << row;
    EXPECT_EQ(fields[1].find_first_of("\r\n"), std::string::npos);
    EXPECT_LE(fields[1].size(), 32u * 4);
    EXPECT_EQ(Fields(Lines(Mine(fields[5])).at(0)).size(), 5u);
  }
  EXPECT_EQ(Fields(Lines(Mine("n6")).at(0))[1], "NoName");
}

TEST_P(ScoreServerTest, ADoneSurvivesSigkill) {
  ASSERT_EQ(Post(PostForm("keep", "Kim", 77, 2, 3)), "Done");
  // SIGKILL can't be caught, so no shutdown code gets to save anything. What the next process
  // finds was already stored when "Done" was sent.
  server_->Signal(SIGKILL);
  // Wait reports death by a signal as 128 plus its number, here 137, as shells do.
  EXPECT_EQ(server_->Wait(), 128 + SIGKILL);
  server_ = Start();
  EXPECT_EQ(Mine("keep"), "keep;Kim;77;1;3\n");
}

TEST_P(ScoreServerTest, SigtermFinishesTheRequestInFlight) {
  RawConnection slow(server_->port());
  ASSERT_TRUE(slow.connected());
  const std::string body = "idDevice=late&name=Lee&score=33&weapon=1&indexAvatar=2";
  // Announces the full length but sends only 10 bytes of the body, up to "idDevice=l", which
  // leaves the request open for as long as the test needs.
  ASSERT_TRUE(slow.Send("POST " + kApi +
                        "PostScore.php HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
                        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                        std::to_string(body.size()) + "\r\n\r\n" + body.substr(0, 10)));
  // Wait until the server is inside that request (it and this metrics request are in flight).
  bool inside = false;
  // Without this wait the signal could arrive before the server has taken up the post, and the
  // test would prove nothing about requests in flight. It tries 3000 times, 5 ms apart, so for at
  // least 15 seconds before giving up.
  for (int i = 0; i < 3000 && !inside; ++i) {
    const auto metrics = server_->Get("/metrics");
    inside = metrics && metrics->body.find("pulp_scores_requests_in_flight 2") != std::string::npos;
    if (!inside) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(inside) << "the server never showed the unfinished post in flight";
  server_->Signal(SIGTERM);
  // The rest of the body is sent only after the signal, so the server must go on reading this
  // connection while it shuts down.
  ASSERT_TRUE(slow.Send(body.substr(10)));
  const std::string answer = slow.ReadAll();
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 200")) << answer;
  EXPECT_TRUE(answer.ends_with("\r\n\r\nDone")) << answer;
  EXPECT_EQ(server_->Wait(), 0) << server_->ErrorOutput();
  // The answer alone doesn't prove that the score was kept, so a new process on the same data is
  // asked for it.
  server_ = Start();
  EXPECT_EQ(Mine("late"), "late;Lee;33;1;2\n");
}

INSTANTIATE_TEST_SUITE_P(Backends, ScoreServerTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace pp::test
