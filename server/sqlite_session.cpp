/*
 * Runs SQL on one SQLite connection, with statements prepared once and kept until the connection
 * closes. Run fetches a statement from the cache, binds the parameters, collects all rows and
 * resets it for the next use. A write goes through BeginWrite and then Commit or Rollback; the
 * shared mutex is held from the first to the last, so a transaction left open would block the
 * other writers in the process.
 */
#include "server/sqlite_session.h"

#include <sqlite3.h>

#include "server/score_store.h"
#include "server/wal_checkpointer.h"

namespace pp {
namespace {

// "$1" placeholders become SQLite's numbered "?1".
std::string ToSqlitePlaceholders(std::string_view sql) {
  std::string out(sql);
  // Each '$' is replaced wherever it stands, quoted text included, so statements may use it only
  // for placeholders.
  for (char& c : out) {
    if (c == '$') c = '?';
  }
  return out;
}

// SQLite's memory statistics take one process-wide mutex on every allocation, which the request
// threads then contend for; the server reads none of them. This must precede SQLite's
// initialisation, so it is refused (harmlessly) once SQLite has been used.
void ConfigureSqliteOnce() {
  static const bool configured = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
  }();
  (void)configured;
}

}  // namespace

SqliteSession::SqliteSession(const std::string& path, SqliteSync sync,
                             std::shared_ptr<std::mutex> writeLock,
                             std::shared_ptr<WalCheckpointer> checkpointer)
    : checkpointer_(std::move(checkpointer)),
      writeLock_(std::move(writeLock)),
      writing_(*writeLock_, std::defer_lock) {
  // Must come before the open below, which initialises SQLite.
  ConfigureSqliteOnce();
  // NOMUTEX drops SQLite's own locking of the connection; this relies on one thread at a time
  // using the session.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw StoreError("cannot open " + path + ": " + message);
  }
  sqlite3_busy_timeout(db_, 5000);
  try {
    Execute("PRAGMA journal_mode=WAL");
    Execute(sync == SqliteSync::kFull ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
  } catch (...) {
    sqlite3_close(db_);  // the destructor does not run for a constructor that throws
    throw;
  }
  if (checkpointer_) checkpointer_->Watch(db_);
}

SqliteSession::~SqliteSession() {
  // Statements go first: sqlite3_close refuses to close a connection that still has unfinalised
  // ones.
  for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
  sqlite3_close(db_);
}

void SqliteSession::Fail(const std::string& what) const {
  throw StoreError("sqlite: " + what + ": " + sqlite3_errmsg(db_));
}

void SqliteSession::Execute(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sql);
}

sqlite3_stmt* SqliteSession::Prepare(std::string_view sql) {
  if (auto it = statements_.find(sql); it != statements_.end()) return it->second;
  const std::string text = ToSqlitePlaceholders(sql);
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v3(db_, text.c_str(), static_cast<int>(text.size()),
                         SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
    Fail("prepare " + text);
  }
  // Keyed by the caller's text, not the rewritten one, so a hit skips the rewriting as well as the
  // prepare.
  statements_.emplace(std::string(sql), statement);
  return statement;
}

std::vector<SqlRow> SqliteSession::Run(std::string_view sql, std::span<const SqlValue> params) {
  sqlite3_stmt* statement = Prepare(sql);
  // Resets on every way out, exceptions included. A statement left in mid-step would keep its read
  // transaction open, and the cached copy could not be bound again.
  struct Resetter {
    sqlite3_stmt* s;
    ~Resetter() {
      sqlite3_reset(s);
      sqlite3_clear_bindings(s);
    }
  } resetter{statement};
  for (size_t i = 0; i < params.size(); ++i) {
    const int index = static_cast<int>(i + 1);
    int rc;
    if (const auto* number = std::get_if<int64_t>(&params[i])) {
      rc = sqlite3_bind_int64(statement, index, *number);
    } else {
      const auto& text = std::get<std::string>(params[i]);
      rc = sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) Fail("bind");
  }
  std::vector<SqlRow> rows;
  for (;;) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) Fail("step");
    SqlRow& row = rows.emplace_back();
    const int columns = sqlite3_column_count(statement);
    row.reserve(columns);
    for (int c = 0; c < columns; ++c) {
      if (sqlite3_column_type(statement, c) == SQLITE_INTEGER) {
        row.emplace_back(static_cast<int64_t>(sqlite3_column_int64(statement, c)));
      } else {
        // The text is fetched before its byte count, as SQLite advises, so the count is that of
        // the UTF-8 form. NULL gives a null pointer and 0 bytes, hence an empty string.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
        row.emplace_back(std::string(text ? text : "", sqlite3_column_bytes(statement, c)));
      }
    }
  }
  return rows;
}

void SqliteSession::BeginWrite() {
  writing_.lock();
  try {
    // IMMEDIATE takes the database's write lock here, so waiting for another process happens now
    // and not at the first write. If it fails, the mutex is given back, or later writers would
    // wait forever.
    Execute("BEGIN IMMEDIATE");
  } catch (...) {
    writing_.unlock();
    throw;
  }
}

void SqliteSession::Commit() {
  try {
    Execute("COMMIT");
  } catch (...) {
    // A failed COMMIT can leave the transaction open, so it is ended here and the mutex released.
    // The exception already holds its message, which the ROLLBACK cannot overwrite.
    Rollback();
    throw;
  }
  writing_.unlock();
}

void SqliteSession::Rollback() {
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  // The caller may roll back again after a failed Commit, as MigrateScores does; by then the mutex
  // is no longer owned, and unlocking it would throw.
  if (writing_.owns_lock()) writing_.unlock();
}

}  // namespace pp
