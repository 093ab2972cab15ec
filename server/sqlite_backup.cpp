/*
 * Copies whole SQLite databases page by page, in both directions, on connections of its own that
 * close when they go out of scope. A backup goes to a staging file that is closed, synced and only
 * then renamed, so a failure at any earlier step leaves an existing file at the destination as it
 * was. A restore runs its checks on the backup before it opens the target. Failures of the SQLite
 * calls surface as StoreError.
 */
#include "server/sqlite_backup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "server/score_schema.h"
#include "server/score_store.h"

namespace pp {
namespace {

struct CloseDb {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;

Db Open(const std::string& path, int flags) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  // Owned before `rc` is looked at: a failed open usually still returns a handle, which carries
  // the error message and has to be closed.
  Db db(raw);
  if (rc != SQLITE_OK) {
    throw StoreError("cannot open " + path + ": " + (raw ? sqlite3_errmsg(raw) : "out of memory"));
  }
  sqlite3_busy_timeout(raw, 5000);
  return db;
}

// Runs `sql` and returns the first column of its first row ("" for none).
std::string Scalar(sqlite3* db, const std::string& sql, const std::string& what) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    throw StoreError(what + ": " + sqlite3_errmsg(db));
  }
  std::string value;
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    const auto* text = sqlite3_column_text(statement, 0);
    value = text ? reinterpret_cast<const char*>(text) : "";
  }
  sqlite3_finalize(statement);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw StoreError(what + ": " + sqlite3_errmsg(db));
  return value;
}

// Copies every page of `from` into `to` in one step, so the copy is one snapshot.
void CopyPages(sqlite3* from, sqlite3* to, const std::string& what) {
  sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
  if (!backup) throw StoreError(what + ": " + sqlite3_errmsg(to));
  int rc;
  // -1 asks for all remaining pages at once. Busy and locked are passing states, so the step is
  // repeated every 10 ms until it gives another result.
  while ((rc = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED) {
    sqlite3_sleep(10);
  }
  sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE) throw StoreError(what + ": " + sqlite3_errstr(rc));
}

void SyncFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || fsync(fd) != 0) {
    if (fd >= 0) close(fd);
    throw StoreError("cannot sync " + path);
  }
  close(fd);
}

}  // namespace

void BackupSqlite(const std::string& from, const std::string& to) {
  const std::string staging = to + ".partial";
  // Clears what an interrupted backup may have left, which would otherwise be opened as an
  // existing database.
  std::remove(staging.c_str());
  {
    Db source = Open(from, SQLITE_OPEN_READONLY);
    Db copy = Open(staging, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    CopyPages(source.get(), copy.get(), "backup of " + from);
    if (Scalar(copy.get(), "PRAGMA journal_mode=DELETE", "backup") != "delete") {
      throw StoreError("the backup cannot leave WAL mode");
    }
  }
  SyncFile(staging);
  if (std::rename(staging.c_str(), to.c_str()) != 0) {
    std::remove(staging.c_str());
    throw StoreError("cannot move the backup to " + to);
  }
}

void RestoreSqlite(const std::string& file, const std::string& to) {
  Db backup = Open(file, SQLITE_OPEN_READONLY);
  const std::string check = Scalar(backup.get(), "PRAGMA integrity_check", "check of " + file);
  if (check != "ok") throw StoreError(file + " fails the integrity check: " + check);
  const std::string version = Scalar(backup.get(), "SELECT MAX(version) FROM schema_version",
                                     file + " is no score database");
  // MAX over an empty table is NULL, which Scalar turns into "". That is tested first because
  // std::stoll throws on empty text.
  if (version.empty() || std::stoll(version) > kScoreSchemaVersion) {
    throw StoreError(file + " holds schema version " + (version.empty() ? "none" : version) +
                     "; this server knows up to " + std::to_string(kScoreSchemaVersion));
  }
  Db target = Open(to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  CopyPages(backup.get(), target.get(), "restore into " + to);
}

}  // namespace pp
