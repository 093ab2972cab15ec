// Seeds a score database with a realistic spread of players, most of them at low levels:
//   pp_server_seed --db SPEC --count N [--data-dir DIR] [--redis FILE]
// Device ids are "dev" + 7 digits (0 .. N-1). With --redis it also writes the same scores as
// ZADD commands in the Redis protocol (members "m" + 12 digits, the form redis-benchmark's
// __rand_int__ produces) for `redis-cli --pipe`.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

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
  std::vector<pp::ScoreEntry> entries(count);
  std::mt19937_64 random(20261223);
  char id[32];
  for (long i = 0; i < count; ++i) {
    std::snprintf(id, sizeof id, "dev%07ld", i);
    entries[i] = {id, "Player " + std::to_string(i), DrawLevel(random),
                  static_cast<int32_t>(random() % 12), static_cast<int32_t>(random() % 9)};
  }
  if (!redisFile.empty()) {
    std::ofstream out(redisFile, std::ios::binary);
    char member[32];
    for (long i = 0; i < count; ++i) {
      std::snprintf(member, sizeof member, "m%012ld", i);
      out << RespCommand({"ZADD", "lb", std::to_string(entries[i].score), member});
    }
  }
  const auto start = std::chrono::steady_clock::now();
  std::unique_ptr<pp::ScoreStore> store;
  try {
    store = pp::OpenScoreStore(db, dataDir, pp::SqliteSync::kNormal);
  } catch (const pp::StoreError& error) {
    std::fprintf(stderr, "pp_server_seed: %s\n", error.what());
    return 1;
  }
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
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("seeded %ld entries into %s in %.1f s\n", count, db.c_str(), seconds);
  return 0;
}
