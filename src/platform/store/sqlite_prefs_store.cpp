#include "platform/store/sqlite_prefs_store.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <ctime>
#include <system_error>

#include "platform/log/log.h"

namespace pp {
namespace {

namespace fs = std::filesystem;

enum class OpenOutcome { Ok, Damaged, Unavailable };

struct OpenResult {
  OpenOutcome outcome = OpenOutcome::Ok;
  std::string reason;
  int rc = SQLITE_OK;
  sqlite3* db = nullptr;
  PrefsMap map;
};

bool IsDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

OpenResult Failed(sqlite3* db, int rc, std::string reason) {
  OpenResult result;
  result.outcome = IsDamage(rc) ? OpenOutcome::Damaged : OpenOutcome::Unavailable;
  result.rc = rc;
  result.reason = std::move(reason) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  sqlite3_close(db);
  return result;
}

OpenResult Damaged(sqlite3* db, std::string reason) {
  sqlite3_close(db);
  OpenResult result;
  result.outcome = OpenOutcome::Damaged;
  result.reason = std::move(reason);
  return result;
}

// A schema found wrong is damage; a schema that cannot be read may be a passing I/O error.
OpenResult SchemaFailure(sqlite3* db, int rc, std::string reason) {
  return rc == SQLITE_FORMAT ? Damaged(db, std::move(reason)) : Failed(db, rc, std::move(reason));
}

// Runs a statement that answers one row and returns its first column as text.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      out = text ? reinterpret_cast<const char*>(text) : "";
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      out.clear();
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(stmt);
  return rc;
}

// Checks the schema found; `empty` tells that the database holds nothing yet. Only reads, so a
// file found damaged keeps its bytes.
std::string CheckSchema(sqlite3* db, int& rc, bool& empty) {
  std::string version, tables;
  rc = QueryText(db, "PRAGMA user_version", version);
  if (rc != SQLITE_OK) return "cannot read the schema version";
  rc = QueryText(db, "SELECT count(*) FROM sqlite_schema", tables);
  if (rc != SQLITE_OK) return "cannot read the schema";
  empty = version == "0" && tables == "0";
  if (!empty && version != std::to_string(SqlitePrefsStore::kSchemaVersion)) {
    rc = SQLITE_FORMAT;
    return "unknown schema version " + version;
  }
  if (!empty) {
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK) {
      rc = SQLITE_FORMAT;
      return "wrong schema: no prefs(key, value) table";
    }
  }
  return "";
}

// Reads every saved key into `map`; returns an SQLite result code.
int LoadEntries(sqlite3* db, PrefsMap& map) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    std::string key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    int type = sqlite3_column_type(stmt, 1);
    sqlite3_int64 number = sqlite3_column_int64(stmt, 1);
    if (type == SQLITE_INTEGER && number >= INT_MIN && number <= INT_MAX) {
      map.Set(key, static_cast<int>(number));
    } else if (type == SQLITE_TEXT) {
      map.Set(key, std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                               sqlite3_column_bytes(stmt, 1)));
    } else {
      Log("Saved keys: ignoring key \"" + key +
          "\", which holds neither a 32-bit integer nor a text");
    }
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Checks an existing file on a read-only connection, so a damaged file and its WAL keep their
// bytes (a writable connection would delete an unusable WAL on closing).
OpenResult Inspect(const fs::path& file) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  if (rc != SQLITE_OK) return Failed(db, rc, "cannot open");
  sqlite3_busy_timeout(db, 1000);
  std::string check;
  rc = QueryText(db, "PRAGMA quick_check", check);
  if (rc != SQLITE_OK) return Failed(db, rc, "integrity check failed");
  if (check != "ok") return Damaged(db, "integrity check failed: " + check);
  bool empty = false;
  std::string schemaError = CheckSchema(db, rc, empty);
  if (!schemaError.empty()) return SchemaFailure(db, rc, schemaError);
  sqlite3_close(db);
  return {};
}

OpenResult TryOpen(const fs::path& file) {
  std::error_code ec;
  if (fs::exists(file, ec)) {
    // A file the read-only connection cannot open is judged by the writable one below.
    OpenResult inspected = Inspect(file);
    if (inspected.outcome == OpenOutcome::Damaged) return inspected;
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return Failed(db, rc, "cannot open");
  sqlite3_busy_timeout(db, 1000);
  bool empty = false;
  std::string schemaError = CheckSchema(db, rc, empty);
  if (!schemaError.empty()) return SchemaFailure(db, rc, schemaError);
  std::string mode;
  rc = QueryText(db, "PRAGMA journal_mode=WAL", mode);
  if (rc != SQLITE_OK) return Failed(db, rc, "cannot switch to WAL");
  if (mode != "wal")
    Log("Saved keys: " + file.string() + " runs without WAL (journal " + mode + ")");
  sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  if (empty) {
    rc = sqlite3_exec(
        db,
        "BEGIN; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
        "PRAGMA user_version = 1; COMMIT;",
        nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Failed(db, rc, "cannot create the schema");
  }
  OpenResult result;
  rc = LoadEntries(db, result.map);
  if (rc != SQLITE_OK) return Failed(db, rc, "cannot read the saved keys");
  result.db = db;
  return result;
}

std::string TimestampSuffix() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, ".corrupt-%Y%m%d-%H%M%S", &local);
  return buf;
}

// Renames the store file and its WAL companions aside; returns the new name of the store file,
// or an empty path when it could not be moved.
fs::path MoveAside(const fs::path& file) {
  std::string base = file.string() + TimestampSuffix();
  fs::path aside = base;
  std::error_code ec;
  for (int n = 2; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
  fs::rename(file, aside, ec);
  if (ec) {
    Log("Saved keys: cannot move " + file.string() + " aside: " + ec.message());
    return {};
  }
  // The WAL belongs to the old file: left in place, it would be replayed into the new one.
  for (const char* companion : {"-wal", "-shm"}) {
    fs::path from = file.string() + companion;
    if (fs::exists(from, ec)) fs::rename(from, aside.string() + companion, ec);
  }
  return aside;
}

int BindValue(sqlite3_stmt* stmt, int index, const PrefValue& value) {
  if (const int* number = std::get_if<int>(&value)) return sqlite3_bind_int(stmt, index, *number);
  const std::string& text = std::get<std::string>(value);
  return sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()),
                           SQLITE_TRANSIENT);
}

int RunBound(sqlite3_stmt* stmt, const std::string& key, const std::optional<PrefValue>& value) {
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  int rc = sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (rc == SQLITE_OK && value) rc = BindValue(stmt, 2, *value);
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

SqlitePrefsStore::SqlitePrefsStore(fs::path file) : file_(std::move(file)) {}

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::Open(const fs::path& file) {
  std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(file));
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (ec) {
    Log("Saved keys: cannot create the folder of " + file.string() + " (" + ec.message() +
        "); keys are kept for this run only");
    return store;
  }
  OpenResult opened = TryOpen(file);
  // A damaged file, or an unreadable regular file, is kept aside and replaced by a fresh store.
  // A file locked by another process is in use, not damaged: it is left alone.
  int primary = opened.rc & 0xff;
  bool inUse = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
  bool replace =
      opened.outcome == OpenOutcome::Damaged ||
      (opened.outcome == OpenOutcome::Unavailable && !inUse && fs::is_regular_file(file, ec));
  if (replace) {
    fs::path aside = MoveAside(file);
    if (!aside.empty()) {
      Log("Saved keys: " + file.string() + " is unusable (" + opened.reason + "); moved it to " +
          aside.string() + " and starting from defaults");
      opened = TryOpen(file);
    }
  }
  if (opened.outcome != OpenOutcome::Ok) {
    Log("Saved keys: cannot use " + file.string() + " (" + opened.reason +
        "); keys are kept for this run only");
    return store;
  }
  store->db_ = opened.db;
  store->map_ = std::move(opened.map);
  sqlite3_prepare_v2(store->db_,
                     "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                     -1, &store->upsert_, nullptr);
  sqlite3_prepare_v2(store->db_, "DELETE FROM prefs WHERE key = ?1", -1, &store->erase_, nullptr);
  return store;
}

SqlitePrefsStore::~SqlitePrefsStore() {
  Commit();
  sqlite3_finalize(upsert_);
  sqlite3_finalize(erase_);
  sqlite3_close(db_);
}

void SqlitePrefsStore::SetInt(std::string_view key, int value) {
  Record(key, value);
}

void SqlitePrefsStore::SetString(std::string_view key, std::string_view value) {
  Record(key, std::string(value));
}

void SqlitePrefsStore::DeleteKey(std::string_view key) {
  Record(key, std::nullopt);
}

void SqlitePrefsStore::Record(std::string_view key, std::optional<PrefValue> value) {
  if (value) {
    map_.Set(key, *value);
  } else {
    map_.Erase(key);
  }
  auto it = pending_.find(key);
  if (it == pending_.end()) {
    pending_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
}

void SqlitePrefsStore::Commit() {
  if (pending_.empty()) return;
  if (!db_) {
    pending_.clear();
    return;
  }
  std::string error = WritePending();
  if (error.empty()) {
    pending_.clear();
    if (commitFailing_) Log("Saved keys: writing to " + file_.string() + " works again");
    commitFailing_ = false;
    return;
  }
  if (!commitFailing_) {
    Log("Saved keys: cannot write to " + file_.string() + " (" + error +
        "); the writes are kept and retried at the next frame");
  }
  commitFailing_ = true;
}

std::string SqlitePrefsStore::WritePending() {
  if (!upsert_ || !erase_) return "statements not prepared";
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return sqlite3_errmsg(db_);
  }
  int rc = SQLITE_OK;
  for (auto it = pending_.begin(); it != pending_.end() && rc == SQLITE_OK; ++it) {
    rc = RunBound(it->second ? upsert_ : erase_, it->first, it->second);
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return "";
  std::string error = sqlite3_errmsg(db_);
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return error;
}

}  // namespace pp
