// Seeds a score database with a realistic spread of players, most of them at low levels:
//   pp_server_seed --db SPEC --count N [--data-dir DIR] [--redis FILE]
// Device ids are "dev" + 7 digits (0 .. N-1), names "Player N". With --redis it also writes the
// same scores as ZADD commands in the Redis protocol (members "m" + 12 digits, the form
// redis-benchmark's __rand_int__ produces) for `redis-cli --pipe`.
// A new SQLite database is filled in bulk: rows written in key order without the secondary
// indexes, which are then built once, and the count tables summed from the rows (10 000 000
// players in minutes, where posts would take an hour). Other databases get posts of 5 000.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "server/name_fold.h"
#include "server/sqlite_session.h"
#include "server/store_factory.h"

namespace {

// 97 % of players stop early (exponential, mean 15 levels), 2.5 % reach 100-600, 0.5 % 500-3000.
int32_t DrawLevel(std::mt19937_64& random) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double kind = unit(random);
  if (kind < 0.005) return 500 + static_cast<int32_t>(unit(random) * 2500);
  if (kind < 0.030) return 100 + static_cast<int32_t>(unit(random) * 500);
  return 1 + static_cast<int32_t>(std::exponential_distribution<double>(1.0 / 15)(random));
}

// Built by appending: gcc 12 misreads `"*" + text` as an overlapping copy.
std::string RespCommand(const std::vector<std::string>& words) {
  std::string out("*");
  out.append(std::to_string(words.size())).append("\r\n");
  for (const auto& w : words)
    out.append("$").append(std::to_string(w.size())).append("\r\n").append(w).append("\r\n");
  return out;
}

pp::ScoreEntry MakeEntry(long i, std::mt19937_64& random) {
  char id[32];
  std::snprintf(id, sizeof id, "dev%07ld", i);
  const int32_t level = DrawLevel(random);
  const auto weapon = static_cast<int32_t>(random() % 12);
  const auto avatar = static_cast<int32_t>(random() % 9);
  return {id, "Player " + std::to_string(i), level, weapon, avatar};
}

// Fills the empty entries table of a current schema in bulk, then the count tables.
void BulkSeedSqlite(const std::string& path, long count) {
  pp::SqliteSession session(path, pp::SqliteSync::kNormal, std::make_shared<std::mutex>());
  // The indexes are rebuilt from their own definitions once the rows are in.
  std::vector<std::string> indexes;
  for (const auto& row : session.Run(
           "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = 'entries'"
           " AND sql IS NOT NULL",
           {})) {
    indexes.push_back(std::get<std::string>(row[1]));
    session.Run("DROP INDEX " + std::get<std::string>(row[0]), {});
  }
  std::mt19937_64 random(20261223);
  constexpr long kRows = 1000;  // 8 values a row, within SQLite's 32 766 parameters
  const auto reached = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
  std::string insert;
  session.BeginWrite();
  for (long at = 0; at < count; at += kRows) {
    const long n = std::min(kRows, count - at);
    if (insert.empty() || n != kRows) {
      insert =
          "INSERT INTO entries (device_id, name, score, weapon, avatar, reached, token_hash,"
          " name_fold) VALUES ";
      for (long r = 0; r < n; ++r) {
        insert += r ? ",(" : "(";
        for (int c = 1; c <= 8; ++c) insert += (c > 1 ? ",$" : "$") + std::to_string(r * 8 + c);
        insert += ')';
      }
    }
    std::vector<pp::SqlValue> values;
    values.reserve(static_cast<size_t>(n) * 8);
    for (long i = at; i < at + n; ++i) {
      pp::ScoreEntry e = MakeEntry(i, random);
      std::string folded = pp::CaseFold(e.name);
      values.insert(values.end(), {e.idDevice, e.name, int64_t{e.score}, int64_t{e.weapon},
                                   int64_t{e.indexAvatar}, int64_t{reached + i}, std::string(),
                                   std::move(folded)});
    }
    session.Run(insert, values);
  }
  for (const std::string& sql : indexes) session.Run(sql, {});
  session.Run("DELETE FROM score_counts", {});
  session.Run("DELETE FROM score_buckets", {});
  session.Run(
      "INSERT INTO score_counts (score, n) SELECT score, COUNT(*) FROM entries GROUP BY score", {});
  session.Run(
      "INSERT INTO score_buckets (bucket, n) SELECT score / 64, COUNT(*) FROM entries"
      " GROUP BY score / 64",
      {});
  session.Commit();
}

}  // namespace

int main(int argc, char** argv) {
  std::string db = "sqlite", dataDir = "scores-data", redisFile;
  long count = 1000000;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--db")
      db = argv[i + 1];
    else if (option == "--count")
      count = std::stol(argv[i + 1]);
    else if (option == "--data-dir")
      dataDir = argv[i + 1];
    else if (option == "--redis")
      redisFile = argv[i + 1];
  }
  if (!redisFile.empty()) {
    std::ofstream out(redisFile, std::ios::binary);
    std::mt19937_64 random(20261223);
    char member[32];
    for (long i = 0; i < count; ++i) {
      std::snprintf(member, sizeof member, "m%012ld", i);
      out << RespCommand({"ZADD", "lb", std::to_string(MakeEntry(i, random).score), member});
    }
  }
  const auto start = std::chrono::steady_clock::now();
  std::unique_ptr<pp::ScoreStore> store;
  bool bulk = false;
  try {
    store = pp::OpenScoreStore(db, dataDir, pp::SqliteSync::kNormal);
    if (!db.starts_with("postgresql") && store->CountPlayers() == 0) {
      store.reset();
      BulkSeedSqlite(pp::SqlitePathOf(db, dataDir), count);
      bulk = true;
    }
  } catch (const pp::StoreError& error) {
    std::fprintf(stderr, "pp_server_seed: %s\n", error.what());
    return 1;
  }
  const auto seeded = [&] {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("seeded %ld entries into %s in %.1f s%s\n", count, db.c_str(), seconds,
                bulk ? " (in bulk)" : "");
    return 0;
  };
  if (bulk) return seeded();
  std::vector<pp::ScoreEntry> entries;
  entries.reserve(static_cast<size_t>(count));
  std::mt19937_64 random(20261223);
  for (long i = 0; i < count; ++i) entries.push_back(MakeEntry(i, random));
  // Batches of one transaction each, from a few threads (PostgreSQL seeds faster in parallel;
  // SQLite serialises them).
  constexpr long kBatch = 5000;
  std::atomic<long> next{0};
  std::atomic<bool> failed{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      try {
        for (long at; !failed && (at = next.fetch_add(kBatch)) < count;) {
          store->Post({entries.data() + at, static_cast<size_t>(std::min(kBatch, count - at))});
        }
      } catch (const pp::StoreError& error) {
        std::fprintf(stderr, "pp_server_seed: %s\n", error.what());
        failed = true;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  if (failed) return 1;
  return seeded();
}
