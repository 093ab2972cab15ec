#include "server/wal_checkpointer.h"

#include <sqlite3.h>

#include <algorithm>

#include "server/server_log.h"

namespace pp {
namespace {

// How long a start-over that waits for readers sleeps between its looks.
constexpr auto kBusyStep = std::chrono::microseconds(100);
// A start-over waits until the log is copied up to this many frames, or for this many passes.
constexpr int kCaughtUpFrames = 64;
constexpr int kCatchUpPasses = 4;
// Pause after a checkpoint that gave way, the first time.
constexpr auto kBusyPause = std::chrono::milliseconds(5);

}  // namespace

WalCheckpointer::WalCheckpointer(std::string path, SqliteSync sync,
                                 std::shared_ptr<std::mutex> writeLock, WalLimits limits)
    : path_(std::move(path)),
      sync_(sync),
      writeLock_(std::move(writeLock)),
      limits_(limits),
      thread_([this] { Run(); }) {}

WalCheckpointer::~WalCheckpointer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
  sqlite3_close(db_);
}

void WalCheckpointer::Watch(sqlite3* db) {
  sqlite3_wal_hook(db, &WalCheckpointer::Committed, this);
}

WalCheckpointer::Counts WalCheckpointer::counts() const {
  std::lock_guard lock(mutex_);
  return counts_;
}

// Runs inside each commit of a watched connection, with the frames now in the log.
int WalCheckpointer::Committed(void* self, sqlite3* /*db*/, const char* /*name*/, int frames) {
  auto& checkpointer = *static_cast<WalCheckpointer*>(self);
  bool due = false;
  {
    std::lock_guard lock(checkpointer.mutex_);
    if (frames < checkpointer.copiedFrames_) {
      checkpointer.copiedFrames_ = 0;
      checkpointer.passedFrames_ = 0;
      ++checkpointer.counts_.startsOver;
      if (checkpointer.heldOn_) {
        checkpointer.heldOn_ = false;
        Log(LogLevel::kInfo, "the WAL starts over again");
      }
    }
    checkpointer.logFrames_ = frames;
    checkpointer.restarted_ = false;
    due = checkpointer.Due();
  }
  if (due) checkpointer.wake_.notify_one();
  return SQLITE_OK;
}

int WalCheckpointer::Busy(void* self, int count) {
  auto& checkpointer = *static_cast<WalCheckpointer*>(self);
  if (count == 0) checkpointer.busyUntil_ = Clock::now() + checkpointer.busyWait_;
  if (Clock::now() >= checkpointer.busyUntil_) return 0;
  std::this_thread::sleep_for(kBusyStep);
  return 1;
}

// Frames committed since the last pass, or the last copy, call for the next one: a reader that
// holds the copy back does not make the passes run back to back.
bool WalCheckpointer::Due() const {
  return logFrames_ - std::max(copiedFrames_, passedFrames_) >= limits_.checkpointFrames ||
         (logFrames_ >= limits_.restartFrames && !restarted_);
}

void WalCheckpointer::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (Clock::now() < notBefore_) {
      wake_.wait_until(lock, notBefore_, [this] { return stopping_; });
      continue;
    }
    const bool due = wake_.wait_for(lock, limits_.idle, [this] { return stopping_ || Due(); });
    if (stopping_) break;
    if (!due && logFrames_ <= copiedFrames_) continue;
    lock.unlock();
    Pass();
    lock.lock();
  }
}

// Copies what the readers allow, holding up nobody; then, for a long log, holds the writers for
// the rest of the copy so that the log starts over. The passes before that catch up with the
// commits made meanwhile, so the writers wait only for a short copy.
void WalCheckpointer::Pass() {
  if (!db_ && !Open()) return;
  {
    std::lock_guard lock(mutex_);
    passedFrames_ = logFrames_;
  }
  bool bound = false;
  for (int pass = 0;; ++pass) {
    if (const Result result = Checkpoint(SQLITE_CHECKPOINT_PASSIVE); result != Result::kDone) {
      if (result == Result::kBusy) PauseFor(kBusyPause);  // another process checkpoints
      return;
    }
    std::lock_guard lock(mutex_);
    if (logFrames_ < limits_.restartFrames || restarted_) return;
    bound = logFrames_ >= limits_.boundFrames;
    if (logFrames_ - copiedFrames_ <= kCaughtUpFrames || pass == kCatchUpPasses) break;
  }
  // A checkpoint syncs the database only once it reaches the end of the log. What the passes
  // copied, and the log they copied from, are written out now, so that the syncs under the lock
  // have only the last few frames to write.
  if (!SyncFiles()) return;
  std::lock_guard writing(*writeLock_);
  busyWait_ = bound ? limits_.boundWait : limits_.readerWait;
  const Result result = Checkpoint(SQLITE_CHECKPOINT_RESTART);
  if (result == Result::kBusy) {
    GaveWay(bound);
  } else if (result == Result::kDone) {
    busyStreak_ = 0;
  }
}

// Readers held on to the old log past the wait. Every attempt holds the writers, so attempts
// thin out while that goes on: from 5 ms apart up to `retry`, and 4 x `boundWait` past the bound.
void WalCheckpointer::GaveWay(bool bound) {
  const Clock::duration pause =
      bound
          ? Clock::duration(4 * limits_.boundWait)
          : std::min<Clock::duration>(kBusyPause * (1 << std::min(busyStreak_, 10)), limits_.retry);
  ++busyStreak_;
  std::lock_guard lock(mutex_);
  ++counts_.gaveWay;
  notBefore_ = Clock::now() + pause;
  if (bound && !heldOn_) {
    heldOn_ = true;
    Log(LogLevel::kError,
        "storage error: the WAL cannot start over while a reader keeps an old snapshot; "
        "it holds %d frames",
        logFrames_);
  }
}

void WalCheckpointer::PauseFor(Clock::duration pause) {
  std::lock_guard lock(mutex_);
  notBefore_ = Clock::now() + pause;
}

bool WalCheckpointer::SyncFiles() {
  for (const int op : {SQLITE_FCNTL_JOURNAL_POINTER, SQLITE_FCNTL_FILE_POINTER}) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db_, "main", op, &file) != SQLITE_OK || !file || !file->pMethods) {
      continue;  // nothing to sync ahead: the checkpoint syncs it
    }
    if (const int rc = file->pMethods->xSync(file, SQLITE_SYNC_NORMAL); rc != SQLITE_OK) {
      Failed("sync of " + path_ + (op == SQLITE_FCNTL_JOURNAL_POINTER ? "-wal: " : ": ") +
             sqlite3_errstr(rc));
      return false;
    }
  }
  return true;
}

bool WalCheckpointer::Open() {
  sqlite3* db = nullptr;
  // The sessions create the database; this connection only ever checkpoints it.
  int rc =
      sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  // Checkpoints sync the log and the database as this connection's setting says.
  const char* sync =
      sync_ == SqliteSync::kFull ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, sync, nullptr, nullptr, nullptr);
  // A first read attaches the connection to the log (waiting, should another connection be
  // recovering it).
  if (rc == SQLITE_OK) rc = sqlite3_busy_timeout(db, 5000);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    Failed("cannot open " + path_ + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
    sqlite3_close(db);
    return false;
  }
  sqlite3_busy_handler(db, &WalCheckpointer::Busy, this);
  db_ = db;
  return true;
}

WalCheckpointer::Result WalCheckpointer::Checkpoint(int mode) {
  int log = 0;
  int copied = 0;
  const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, mode, &log, &copied);
  if (rc == SQLITE_BUSY) return Result::kBusy;
  if (rc != SQLITE_OK) {
    Failed(std::string("WAL checkpoint: ") + sqlite3_errmsg(db_));
    return Result::kFailed;
  }
  std::lock_guard lock(mutex_);
  ++counts_.checkpoints;
  if (failing_) {
    failing_ = false;
    Log(LogLevel::kInfo, "WAL checkpoints succeed again");
  }
  if (log >= 0) {
    logFrames_ = std::max(logFrames_, log);
    copiedFrames_ = copied;
  }
  if (mode == SQLITE_CHECKPOINT_RESTART) {
    ++counts_.restarts;
    restarted_ = true;
  }
  return Result::kDone;
}

void WalCheckpointer::Failed(const std::string& what) {
  std::lock_guard lock(mutex_);
  ++counts_.failures;
  notBefore_ = Clock::now() + limits_.retry;
  if (failing_) return;
  failing_ = true;
  Log(LogLevel::kError, "storage error: %s (the log keeps the commits; retried every %lld ms)",
      what.c_str(), static_cast<long long>(limits_.retry.count()));
}

}  // namespace pp
