// The leaderboard's figures in /metrics: players per tier, storage size, posts by outcome, token
// checks and the build, on both backends.
#include <gtest/gtest.h>

#include <regex>

#include "pg_cluster.h"
#include "server_process.h"
#include "support/temp_dir.h"

namespace pp::test {
namespace {

class MetricsTest : public ::testing::TestWithParam<std::string> {};

TEST_P(MetricsTest, CountPlayersPerTierPostsByOutcomeAndTheStorage) {
  std::string db = "sqlite";
  if (GetParam() == "postgresql") {
    const auto uri = PgCluster::FreshDatabase();
    if (!uri) GTEST_SKIP() << PgCluster::SkipReason();
    db = *uri;
  }
  TempDir dir;
  ServerProcess server(dir / "data", {"--db", db, "--access-log", "off", "--post-rate", "0.01",
                                      "--post-burst", "9"});
  const std::string token(32, 'a');
  // Tier A has 1000 and up, B 500 to 999, C 100 to 499, D the rest.
  EXPECT_EQ(server.Ask("PostScore.php", PostForm("a1", 1000, token)), "Done");
  EXPECT_EQ(server.Ask("PostScore.php", PostForm("b1", 999)), "Done");
  EXPECT_EQ(server.Ask("PostScore.php", PostForm("b2", 500)), "Done");
  EXPECT_EQ(server.Ask("PostScore.php", PostForm("c1", 100)), "Done");
  EXPECT_EQ(server.Ask("PostScore.php", PostForm("d1", 99)), "Done");
  EXPECT_EQ(server.Ask("PostScore.php", PostForm("a1", 1001, token)), "Done");
  EXPECT_EQ(server.Ask("PostScore.php", PostForm("a1", 5, std::string(32, 'b'))), "Error: token");
  EXPECT_EQ(server.Post("PostScore.php", PostForm("x", -1))->status, 400);
  ASSERT_EQ(RunScoresCommand({"admin", "ban", "c1", "--db", db, "--data-dir",
                              (dir / "data").string(), "--log", (dir / "admin.log").string()}),
            0);
  EXPECT_EQ(server.Ask("PostScore.php", PostForm("c1", 7)), "Error: banned");
  EXPECT_EQ(server.Post("PostScore.php", PostForm("e1", 7))->status, 429);

  const std::string metrics = server.Get("/metrics")->body;
  for (const char* line :
       {"pulp_scores_players{tier=\"A\"} 1\n", "pulp_scores_players{tier=\"B\"} 2\n",
        "pulp_scores_players{tier=\"C\"} 0\n", "pulp_scores_players{tier=\"D\"} 1\n",
        "pulp_scores_posts_stored_total 6\n",
        "pulp_scores_posts_refused_total{reason=\"token\"} 1\n",
        "pulp_scores_posts_refused_total{reason=\"invalid\"} 1\n",
        "pulp_scores_posts_refused_total{reason=\"banned\"} 1\n",
        "pulp_scores_posts_refused_total{reason=\"rate\"} 1\n",
        "pulp_scores_posts_refused_total{reason=\"storage\"} 0\n",
        // The first token's digest, and the checks of the two that came after.
        "pulp_scores_token_checks_total 3\n"}) {
    EXPECT_NE(metrics.find(line), std::string::npos) << line << "in\n" << metrics;
  }
  const std::string store = GetParam() == "postgresql" ? "postgresql" : "sqlite";
  EXPECT_TRUE(std::regex_search(
      metrics, std::regex("pulp_scores_build_info\\{version=\"[^\"]+\",commit=\"([0-9a-f]{40}|"
                          "unknown)\",store=\"" +
                          store + "\"\\} 1\n")))
      << metrics;
  std::smatch size;
  ASSERT_TRUE(std::regex_search(metrics, size, std::regex("pulp_scores_database_bytes (\\d+)\n")))
      << metrics;
  EXPECT_GT(std::stoll(size[1]), 0);
  if (GetParam() == "sqlite") {
    EXPECT_TRUE(std::regex_search(metrics, std::regex("pulp_scores_wal_bytes [1-9]\\d*\n")))
        << metrics;
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, MetricsTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace pp::test
