#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "server/sqlite_sync.h"

struct sqlite3;

namespace pp {

// When the write-ahead log of a SQLite database is copied back into the database.
struct WalLimits {
  // Frames committed since the last checkpoint that call for the next one.
  int checkpointFrames = 1000;
  // A log this long is made to start over. A checkpoint that holds up nobody never reaches the
  // end of a log that grows meanwhile, so this one holds the writers: it copies what came since
  // the last checkpoint and waits for the readers of the old log, and the next commit then
  // writes the log from its start.
  int restartFrames = 16384;
  // How long that start-over waits for readers of the old log before it gives up until the next
  // pass. Past `boundFrames` it waits up to `boundWait`, however long the writers wait meanwhile.
  std::chrono::milliseconds readerWait{20};
  int boundFrames = 65536;
  std::chrono::milliseconds boundWait{5000};
  // Uncopied frames are checkpointed after this long without a commit that calls for it.
  std::chrono::milliseconds idle{200};
  // Pause after a failed checkpoint (a full disk, an I/O error) before the next attempt.
  std::chrono::milliseconds retry{1000};
};

// Checkpoints one SQLite database in WAL mode on a thread and connection of its own, so that no
// commit copies the log itself: SQLite's automatic checkpoint runs inside the commit that crosses
// 1000 frames and holds up every post queued behind it. Each session hands its connection to
// Watch(), and its commits then report the log's length here. The writers are held only for the
// start-over of the log (see WalLimits), so the log stays bounded under any load whose readers
// finish within `boundWait`.
//
// A failed checkpoint is logged once and retried; the log keeps every commit meanwhile.
class WalCheckpointer {
 public:
  struct Counts {
    uint64_t checkpoints = 0;  // checkpoints that succeeded, those under the write lock included
    uint64_t restarts = 0;     // of those, under the write lock
    uint64_t gaveWay = 0;      // start-overs under the write lock that gave way to readers
    uint64_t startsOver = 0;   // commits that wrote the log from its start
    uint64_t failures = 0;
  };

  // `writeLock` is the lock the sessions hold for each write transaction.
  WalCheckpointer(std::string path, SqliteSync sync, std::shared_ptr<std::mutex> writeLock,
                  WalLimits limits = {});
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // Makes the commits of `db` report to this checkpointer instead of checkpointing themselves.
  // The checkpointer must outlive the connection.
  void Watch(sqlite3* db);
  Counts counts() const;

 private:
  using Clock = std::chrono::steady_clock;

  enum class Result { kDone, kBusy, kFailed };

  static int Committed(void* self, sqlite3* db, const char* name, int frames);
  static int Busy(void* self, int count);
  void Run();
  void Pass();
  bool Open();
  Result Checkpoint(int mode);
  bool SyncFiles();
  void GaveWay(bool bound);
  void PauseFor(Clock::duration pause);
  void Failed(const std::string& what);
  bool Due() const;

  const std::string path_;
  const SqliteSync sync_;
  const std::shared_ptr<std::mutex> writeLock_;
  const WalLimits limits_;

  // The checkpointer's thread only.
  sqlite3* db_ = nullptr;
  Clock::time_point busyUntil_;
  std::chrono::milliseconds busyWait_{0};
  int busyStreak_ = 0;  // start-overs in a row that gave way to readers

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  int logFrames_ = 0;       // frames in the log, as the last commit or checkpoint saw it
  int copiedFrames_ = 0;    // frames the last checkpoint copied into the database
  int passedFrames_ = 0;    // frames in the log when the last pass began
  bool restarted_ = false;  // the log starts over at the next commit
  bool heldOn_ = false;     // a reader kept the log from starting over past the bound
  bool failing_ = false;
  bool stopping_ = false;
  Clock::time_point notBefore_;
  Counts counts_;
  std::thread thread_;
};

}  // namespace pp
