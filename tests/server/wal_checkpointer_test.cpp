// The SQLite store's log checkpoints: off the commit path, a log that stays bounded under steady
// reads and writes, and a full disk that fails checkpoints without losing a commit.
#include "server/wal_checkpointer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <random>
#include <thread>

#include "platform_services/small_disk.h"
#include "server/sql_score_store.h"
#include "server/sqlite_session.h"
#include "support/temp_dir.h"

namespace pp {
namespace {

using test::SmallDisk;
using test::TempDir;

// Bytes of a log of `frames` frames of 4 KiB pages.
std::uintmax_t LogBytes(int frames) {
  return 32 + static_cast<std::uintmax_t>(frames) * (24 + 4096);
}

std::uintmax_t SizeOf(const std::filesystem::path& file) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  return error ? 0 : size;
}

// A store whose sessions report to a checkpointer with the given limits.
struct CheckpointedStore {
  CheckpointedStore(const std::filesystem::path& file, WalLimits limits)
      : path(file.string()),
        writeLock(std::make_shared<std::mutex>()),
        checkpointer(
            std::make_shared<WalCheckpointer>(path, SqliteSync::kNormal, writeLock, limits)),
        store(std::make_unique<SqlScoreStore>([this] {
          return std::make_unique<SqliteSession>(path, SqliteSync::kNormal, writeLock,
                                                 checkpointer);
        })) {}

  std::uintmax_t LogSize() const { return SizeOf(path + "-wal"); }

  std::string path;
  std::shared_ptr<std::mutex> writeLock;
  std::shared_ptr<WalCheckpointer> checkpointer;
  std::unique_ptr<ScoreStore> store;
};

// Built by appending: gcc 12 takes "d" + std::to_string(n) for an overlapping copy at -O3.
std::string Device(uint64_t number) {
  return std::string("d").append(std::to_string(number));
}

// Posts `count` entries of devices picked from `devices` in one transaction, and notes them.
void PostBatch(ScoreStore& store, std::mt19937& random, int devices, int count,
               std::map<std::string, int32_t>& model) {
  std::vector<ScoreEntry> batch;
  for (int i = 0; i < count; ++i) {
    const std::string id = Device(random() % devices);
    batch.push_back({id, "P", static_cast<int32_t>(random() % 5000), 1, 2});
  }
  store.Post(batch);
  for (const ScoreEntry& entry : batch) model[entry.idDevice] = entry.score;
}

void ExpectStored(ScoreStore& store, const std::map<std::string, int32_t>& model) {
  for (const auto& [id, score] : model) {
    const auto found = store.Find(id);
    ASSERT_TRUE(found) << id;
    EXPECT_EQ(found->entry.score, score) << id;
  }
}

template <typename Done>
bool WaitFor(Done done) {
  for (int i = 0; i < 1000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(WalCheckpointer, CommitsLeaveTheLogToIt) {
  TempDir dir;
  WalLimits never;
  never.checkpointFrames = never.restartFrames = never.boundFrames = 1 << 30;
  never.idle = std::chrono::hours(1);
  CheckpointedStore s(dir / "scores.db", never);
  std::mt19937 random(1);
  std::map<std::string, int32_t> model;
  // SQLite alone would checkpoint inside the commit that passes 1000 frames and start over.
  while (s.LogSize() <= LogBytes(1500)) PostBatch(*s.store, random, 20000, 200, model);
  EXPECT_EQ(s.checkpointer->counts().checkpoints, 0u);
  ExpectStored(*s.store, model);
}

TEST(WalCheckpointer, TheLogStartsOverUnderSteadyReadsAndWrites) {
  TempDir dir;
  WalLimits limits;
  limits.checkpointFrames = 32;
  limits.restartFrames = 256;
  limits.boundFrames = 1024;
  limits.idle = std::chrono::milliseconds(20);
  CheckpointedStore s(dir / "scores.db", limits);
  std::mt19937 random(2);
  std::map<std::string, int32_t> model;
  PostBatch(*s.store, random, 5000, 5000, model);

  // Readers that never pause: each snapshot they hold keeps a checkpoint that waits for nobody
  // from reaching the end of the log.
  std::atomic<bool> writing = true;
  std::vector<std::thread> readers;
  for (int r = 0; r < 3; ++r) {
    readers.emplace_back([&, r] {
      std::mt19937 mine(100 + r);
      while (writing) {
        s.store->Find(Device(mine() % 5000));
        s.store->List({}, 20);
      }
    });
  }
  // At least 300 batches (about 30 000 frames), and more on a machine too busy to give the
  // checkpointer its turns within them.
  std::uintmax_t longest = 0;
  int batches = 0;
  for (; batches < 300 || (s.checkpointer->counts().restarts < 3 && batches < 3000); ++batches) {
    PostBatch(*s.store, random, 5000, 100, model);
    longest = std::max(longest, s.LogSize());
  }
  writing = false;
  for (std::thread& reader : readers) reader.join();

  const auto counts = s.checkpointer->counts();
  const std::string seen = "after " + std::to_string(batches) + " batches, " +
                           std::to_string(counts.restarts) + " start-overs, longest log " +
                           std::to_string(longest) + " bytes";
  EXPECT_GE(counts.restarts, 3u) << seen;
  EXPECT_EQ(counts.failures, 0u) << seen;
  // The writer goes on while a start-over catches up, for longer on a busy machine or a slow
  // disk; a log that never started over would hold every frame written, 30 000 or more.
  EXPECT_LE(longest, LogBytes(8 * limits.boundFrames)) << seen;
  ExpectStored(*s.store, model);
}

TEST(WalCheckpointer, AReaderHoldingASnapshotDelaysTheStartOverButNeverTheWritersForGood) {
  TempDir dir;
  WalLimits limits;
  limits.checkpointFrames = 16;
  limits.restartFrames = 128;
  limits.boundFrames = 512;
  limits.readerWait = std::chrono::milliseconds(5);
  limits.boundWait = std::chrono::milliseconds(50);
  limits.idle = std::chrono::milliseconds(10);
  limits.retry = std::chrono::milliseconds(20);
  testing::internal::CaptureStderr();
  auto s = std::make_unique<CheckpointedStore>(dir / "scores.db", limits);
  std::mt19937 random(4);
  std::map<std::string, int32_t> model;
  PostBatch(*s->store, random, 2000, 2000, model);
  // Another program reading the database, in one long transaction.
  SqliteSession reader(s->path, SqliteSync::kNormal, std::make_shared<std::mutex>());
  reader.Run("BEGIN", {});
  reader.Run("SELECT count(*) FROM entries", {});
  while (s->LogSize() < LogBytes(2 * limits.boundFrames)) {
    PostBatch(*s->store, random, 2000, 50, model);
  }
  // The next start-over, past the bound, waits for the reader as long as it may, and gives way.
  const uint64_t gaveWay = s->checkpointer->counts().gaveWay;
  ASSERT_TRUE(WaitFor([&] { return s->checkpointer->counts().gaveWay > gaveWay; }));
  const auto held = s->checkpointer->counts();
  EXPECT_EQ(held.restarts, 0u);
  reader.Run("COMMIT", {});
  for (int batch = 0; batch < 500 && s->checkpointer->counts().startsOver == held.startsOver;
       ++batch) {
    PostBatch(*s->store, random, 2000, 50, model);
  }
  EXPECT_GT(s->checkpointer->counts().startsOver, held.startsOver);
  ExpectStored(*s->store, model);
  s.reset();
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("the WAL cannot start over while a reader keeps an old snapshot"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("the WAL starts over again"), std::string::npos) << log;
}

TEST(WalCheckpointer, AFullDiskFailsCheckpointsUntilThereIsRoomAndLosesNoCommit) {
  TempDir dir;
  std::string why;
  const auto disk = SmallDisk::Mount(dir / "disk", 3 << 20, &why);
  if (!disk) GTEST_SKIP() << "no small disk can be mounted here: " << why;
  WalLimits limits;
  limits.checkpointFrames = 16;
  limits.restartFrames = 128;
  limits.boundFrames = 512;
  limits.idle = std::chrono::milliseconds(10);
  limits.retry = std::chrono::milliseconds(50);
  testing::internal::CaptureStderr();
  auto s = std::make_unique<CheckpointedStore>(disk->folder() / "scores.db", limits);
  std::mt19937 random(3);
  std::map<std::string, int32_t> model;
  // A log file of some hundred frames (one large commit) whose log has just started over, so that
  // commits reuse its room once the disk is full: a quiet moment lets the checkpointer copy all of
  // it, and the next commit writes the log from its start.
  PostBatch(*s->store, random, 1 << 30, 6000, model);
  ASSERT_GE(s->LogSize(), LogBytes(100));
  const uint64_t started = s->checkpointer->counts().startsOver;
  ASSERT_TRUE(WaitFor([&] {
    std::this_thread::sleep_for(5 * limits.idle);
    PostBatch(*s->store, random, 200, 1, model);
    return s->checkpointer->counts().startsOver > started;
  }));

  disk->Fill();
  // New devices: their rows need new pages, which a checkpoint cannot add to the database. Their
  // commits fail too, until the log has been copied and starts over in the room it already has.
  for (int batch = 0; batch < 1000 && s->checkpointer->counts().failures == 0; ++batch) {
    std::map<std::string, int32_t> added;
    try {
      PostBatch(*s->store, random, 1 << 30, 5, added);
      model.insert(added.begin(), added.end());
    } catch (const StoreError&) {
      std::this_thread::sleep_for(limits.idle);
    }
  }
  ASSERT_GT(s->checkpointer->counts().failures, 0u);
  const auto failing = s->checkpointer->counts();

  disk->Free();
  ASSERT_TRUE(WaitFor([&] { return s->checkpointer->counts().checkpoints > failing.checkpoints; }));
  for (int batch = 0; batch < 5; ++batch) PostBatch(*s->store, random, 1 << 30, 5, model);
  ExpectStored(*s->store, model);
  s.reset();
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("storage error: WAL checkpoint: database or disk is full"), std::string::npos)
      << log;
  EXPECT_NE(log.find("WAL checkpoints succeed again"), std::string::npos) << log;

  CheckpointedStore reopened(disk->folder() / "scores.db", limits);
  ExpectStored(*reopened.store, model);
}

}  // namespace
}  // namespace pp
