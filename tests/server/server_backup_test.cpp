// Backups while the server writes, restores, and migrations between SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include "pg_cluster.h"
#include "raw_connection.h"
#include "server/sqlite_session.h"
#include "server/store_factory.h"
#include "server_process.h"
#include "support/temp_dir.h"

namespace pp::test {
namespace {

// Exercises the backup, restore and migrate commands as an operator would run them, then opens the
// resulting database directly and compares its entries with what was there before. The first test
// takes its backup while threads post to a live server, the second feeds restore damaged files,
// and the third seeds a large database and sends it through one or two migrations. What a command
// must preserve is recorded or kept open for comparison: scores the server has acknowledged, a
// single known entry, or the source store.
TEST(ScoreServerBackup, ABackupDuringPostingRestoresEveryPostAnsweredBeforeIt) {
  TempDir dir;
  ServerProcess server(dir / "data", {"--access-log", "off", "--post-rate", "0"});
  constexpr int kWriters = 4;
  constexpr int kDevicesPerWriter = 50;
  std::atomic<bool> backupBegan = false;
  std::atomic<bool> stop = false;
  std::mutex mutex;
  // Guarded by mutex while the writers run; read without it only after they are joined.
  std::map<std::string, int> answeredBefore;  // device -> its last score answered "Done" before
  std::atomic<int> answeredAfter = 0;
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      // Raw connections, one a post: the HTTP client library reports races of its own when
      // several threads use it at once under ThreadSanitizer.
      for (int score = 1; !stop; ++score) {
        for (int d = 0; d < kDevicesPerWriter && !stop; ++d) {
          std::string id = "w";
          id += std::to_string(w);
          id += 'd';
          id += std::to_string(d);
          std::string body = "idDevice=";
          body += id;
          body += "&name=N&weapon=0&indexAvatar=0&score=";
          body += std::to_string(score);
          // Connection: close lets ReadAll end with the answer; on a connection kept open it would
          // wait for the 30 s guard.
          std::string request = "POST ";
          request += kApi;
          request +=
              "PostScore.php HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
              "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: ";
          request += std::to_string(body.size());
          request += "\r\n\r\n";
          request += body;
          RawConnection raw(server.port());
          if (!raw.Send(request)) continue;
          const std::string answer = raw.ReadAll();
          if (!answer.starts_with("HTTP/1.1 200") || !answer.ends_with("\r\n\r\nDone")) continue;
          // The flag is read after the answer has arrived, so a score put in the map was answered
          // before the backup began. Checked before sending, a post could be answered during the
          // backup and still be demanded of it.
          if (backupBegan) {
            ++answeredAfter;
          } else {
            std::lock_guard lock(mutex);
            answeredBefore[id] = score;
          }
        }
      }
    });
  }
  // Let the posts run until every device has one answered, then back up in the middle of them.
  // Waited for, never timed; the deadline only keeps a broken server from hanging the test.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  // Reports a failure without leaving the test: an ASSERT would return while the writers are still
  // joinable, and destroying a joinable thread ends the process.
  const auto stopAt = [&](const char* what) {
    if (std::chrono::steady_clock::now() < deadline) return false;
    ADD_FAILURE() << what << "\n" << server.ErrorOutput();
    return true;
  };
  // Sleeps before taking the lock, so the writers can fill the map between checks. It is full at 4
  // * 50 = 200 devices.
  while (true) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::lock_guard lock(mutex);
    if (answeredBefore.size() == kWriters * kDevicesPerWriter) break;
    if (stopAt("not every device got a post answered")) break;
  }
  backupBegan = true;
  const auto backup = dir / "backup.db";
  EXPECT_EQ(RunScoresCommand({"backup", "--to", backup.string(), "--data-dir",
                              (dir / "data").string(), "--log", (dir / "backup.log").string()}),
            0);
  // Posting went on during the backup.
  while (answeredAfter < 100 && !stopAt("posting stopped during the backup")) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  stop = true;
  for (auto& writer : writers) writer.join();
  EXPECT_FALSE(std::filesystem::exists(dir / "backup.db.partial"));
  std::ifstream log(dir / "backup.log");
  const std::string logged((std::istreambuf_iterator<char>(log)), {});
  EXPECT_NE(logged.find(" info backup of "), std::string::npos) << logged;

  // restore checks the file's integrity before it copies it in.
  const auto restored = dir / "restored";
  ASSERT_EQ(
      RunScoresCommand({"restore", "--from", backup.string(), "--data-dir", restored.string()}), 0);
  const auto store = OpenScoreStore("sqlite", restored.string(), SqliteSync::kNormal);
  EXPECT_NO_THROW(store->Check());
  for (const auto& [id, score] : answeredBefore) {
    const auto found = store->Find(id);
    ASSERT_TRUE(found) << id;
    // The backup may hold newer posts than the map: scores only rise, so a device recorded with 7
    // may be restored with 8, but must not come back with 6.
    EXPECT_GE(found->entry.score, score) << id;
  }
  EXPECT_EQ(store->CountPlayers(), kWriters * kDevicesPerWriter);
}

TEST(ScoreServerBackup, RestoreRefusesADamagedFileAndLeavesTheDatabaseAsItWas) {
  TempDir dir;
  const auto data = (dir / "data").string();
  // The store is a temporary, closed at the end of the statement and thus before the backup runs.
  OpenScoreStore("sqlite", data, SqliteSync::kNormal)
      ->Post(std::vector<ScoreEntry>{{"keep", "K", 5, 0, 0}});
  ASSERT_EQ(RunScoresCommand({"backup", "--to", (dir / "good.db").string(), "--data-dir", data}),
            0);
  // A backup cut short, and one with a page overwritten.
  std::ifstream in(dir / "good.db", std::ios::binary);
  const std::string good((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GT(good.size(), 8192u);
  std::ofstream(dir / "short.db", std::ios::binary) << good.substr(0, good.size() / 2);
  std::string scribbled = good;
  // Past the 100-byte SQLite header, so the file still starts like a database and only a look at
  // its contents finds the damage.
  for (size_t i = 4096; i < 4096 + 16; ++i) scribbled[i] = '\x5a';
  std::ofstream(dir / "scribbled.db", std::ios::binary) << scribbled;
  std::ofstream(dir / "text.db") << "not a database";
  for (const char* bad : {"short.db", "scribbled.db", "text.db", "missing.db"}) {
    EXPECT_EQ(RunScoresCommand({"restore", "--from", (dir / bad).string(), "--data-dir", data}), 1)
        << bad;
  }
  const auto store = OpenScoreStore("sqlite", data, SqliteSync::kNormal);
  EXPECT_EQ(store->CountPlayers(), 1);
  EXPECT_EQ(store->Find("keep")->entry.score, 5);
}

// 100 000 players in a few hundred multi-row statements, with the counts behind the ranks.
void SeedPlayers(const std::string& path, int players) {
  // Writes the tables directly, so they must exist already: the caller opens a store on the file
  // first.
  SqliteSession session(path, SqliteSync::kNormal, std::make_shared<std::mutex>());
  std::mt19937 random(19);
  std::exponential_distribution<double> level(1.0 / 15);
  session.BeginWrite();
  constexpr int kRows = 500;
  for (int first = 0; first < players; first += kRows) {
    std::string sql =
        "INSERT INTO entries (device_id, name, score, weapon, avatar, reached, token_hash) VALUES ";
    std::vector<SqlValue> values;
    for (int i = first; i < std::min(players, first + kRows); ++i) {
      sql += i == first ? "(" : ",(";
      for (int c = 0; c < 7; ++c) {
        // Placeholders count on across rows: values still has its size from before this row, so
        // the first row gets $1 to $7 and the second $8 to $14.
        sql += (c ? ",$" : "$") + std::to_string(values.size() + 1 + c);
      }
      sql += ')';
      // The reaching times are spread by a multiplier that shares no factor with 100000, so the
      // first 100000 players get different times, in an order unlike that of their numbers. Player
      // 1 gets 1007919, player 13 gets 1002947.
      values.insert(
          values.end(),
          {std::string("p") + std::to_string(i), "Player " + std::to_string(i % 977),
           static_cast<int64_t>(level(random)), int64_t{i % 12}, int64_t{i % 9},
           int64_t{1000000 + (i * 7919) % 100000},
           i % 3 == 0 ? std::string("pbkdf2-sha256$10$salt$") + std::to_string(i) : std::string()});
    }
    session.Run(sql, values);
  }
  // The inserts above went past the store, which otherwise keeps the counts, so they are computed
  // from the finished rows.
  session.Run("INSERT INTO score_counts SELECT score, COUNT(*) FROM entries GROUP BY score", {});
  session.Run(
      "INSERT INTO score_buckets SELECT score / 64, COUNT(*) FROM entries GROUP BY score / 64", {});
  session.Commit();
}

TEST(ScoreServerMigration, AHundredThousandPlayersKeepEveryRankBothWays) {
  TempDir dir;
  constexpr int kPlayers = 100000;
  const std::string source = "sqlite:" + (dir / "source.db").string();
  const auto sourceStore = OpenScoreStore(source, dir.path().string(), SqliteSync::kNormal);
  SeedPlayers((dir / "source.db").string(), kPlayers);
  // One ban takes away an entry and one has no entry behind it, which gives the 99999 entries and
  // 2 banned devices expected in the log.
  sourceStore->Ban("p7");
  sourceStore->Ban("never-posted");

  // Through PostgreSQL and back when it is installed; SQLite to SQLite otherwise.
  std::vector<std::string> hops;
  if (const auto uri = PgCluster::FreshDatabase()) {
    hops = {*uri, "sqlite:" + (dir / "back.db").string()};
  } else {
    std::cout << "PostgreSQL not installed: migrating SQLite to SQLite only\n";
    hops = {"sqlite:" + (dir / "copy.db").string()};
  }
  std::string from = source;
  for (const std::string& to : hops) {
    ASSERT_EQ(RunScoresCommand(
                  {"migrate", "--from", from, "--to", to, "--log", (dir / "migrate.log").string()}),
              0)
        << from << " -> " << to;
    // A second migration into the now full database is refused.
    EXPECT_EQ(RunScoresCommand({"migrate", "--from", from, "--to", to}), 1);
    // The next hop starts from this copy, not the source, so a loss on the way into PostgreSQL
    // shows up in the SQLite file as well.
    from = to;
  }

  std::ifstream log(dir / "migrate.log");
  const std::string logged((std::istreambuf_iterator<char>(log)), {});
  EXPECT_NE(logged.find(" info migrate: 99999 entries and 2 banned devices copied to "),
            std::string::npos)
      << logged;
  const auto expected = sourceStore->List({}, kPlayers);
  ASSERT_EQ(expected.size(), static_cast<size_t>(kPlayers - 1));
  for (const std::string& hop : hops) {
    SCOPED_TRACE(hop);
    const auto store = OpenScoreStore(hop, dir.path().string(), SqliteSync::kNormal);
    EXPECT_EQ(store->CountPlayers(), kPlayers - 1);
    const auto listed = store->List({}, kPlayers);
    ASSERT_EQ(listed.size(), expected.size());
    // The same order (ties by when they reached their score) and the same rank for every score.
    for (size_t i = 0; i < listed.size(); ++i) {
      ASSERT_EQ(listed[i].idDevice, expected[i].idDevice) << i;
      ASSERT_EQ(listed[i].score, expected[i].score) << i;
    }
    // Goes through the scores in between as well, including those nobody holds, so a wrong count
    // is noticed even where the entries agree.
    for (int32_t score = expected.back().score; score <= expected.front().score; ++score) {
      ASSERT_EQ(store->CountAbove(score), sourceStore->CountAbove(score)) << score;
    }
    // p0 and p99999 were seeded with a digest, as their numbers divide by three; p1 was not.
    for (const char* id : {"p0", "p1", "p99999"}) {
      EXPECT_EQ(store->Find(id)->rank, sourceStore->Find(id)->rank) << id;
      EXPECT_EQ(store->TokenDigest(id), sourceStore->TokenDigest(id)) << id;
    }
    EXPECT_EQ(store->TokenDigest("p7"), kBannedDigest);
    EXPECT_EQ(store->TokenDigest("never-posted"), kBannedDigest);
    EXPECT_NO_THROW(store->Check());
  }
}

}  // namespace
}  // namespace pp::test
