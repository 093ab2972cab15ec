/*
 * Keeps the saved keys in a memory map and writes their changes to an SQLite file. Open reads an
 * existing file on a read-only connection, then Connect opens the writable one. Record updates the
 * map and queues the change in pending_, and Commit writes the queue in one transaction. The state
 * decides what happens to writes: Durable sends them to the file, Retrying keeps them and
 * reconnects at intervals, Detached stops queueing and leaves the file alone.
 */
#include "platform/store/sqlite_prefs_store.h"

#include <sqlite3.h>

#include <climits>
#include <ctime>
#include <system_error>

#include "platform/log/log.h"

namespace pp {
namespace {

namespace fs = std::filesystem;

// Extended result codes carry the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and
// 267 & 0xff is 11, SQLITE_CORRUPT.
bool IsDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// What reading an existing file found.
struct FileContents {
  // Open moves only a Damaged file aside. UnknownSchema and Unreadable detach the store, while
  // Read and Empty go on to Connect.
  enum class Kind { Read, Empty, Damaged, UnknownSchema, Unreadable };
  Kind kind = Kind::Read;
  std::string reason;
  PrefsMap map;
};

FileContents Found(FileContents::Kind kind, std::string reason) {
  FileContents found;
  found.kind = kind;
  found.reason = std::move(reason);
  return found;
}

// A failed SQLite call while reading: damage only when SQLite says so.
FileContents ReadFailure(sqlite3* db, int rc, const std::string& what) {
  // SQLite leaves `db` null when it cannot allocate the connection; the text then comes from the
  // code alone.
  std::string reason = what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  return Found(IsDamage(rc) ? FileContents::Kind::Damaged : FileContents::Kind::Unreadable, reason);
}

// Runs a statement that answers one row and returns its first column as text.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      // Copied at once, since SQLite's pointer dies with the statement. An SQL NULL becomes an
      // empty text.
      out = text ? reinterpret_cast<const char*>(text) : "";
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      out.clear();
      rc = SQLITE_OK;
    }
  }
  // Also reached after a failed prepare, where `stmt` is null and finalizing does nothing.
  sqlite3_finalize(stmt);
  return rc;
}

struct Schema {
  int rc = SQLITE_OK;   // of reading it
  bool empty = false;   // no table and no version yet
  std::string unknown;  // why the schema is not ours; empty when it is
  std::string readError;
};

Schema ReadSchema(sqlite3* db) {
  Schema s;
  std::string version, tables;
  s.rc = QueryText(db, "PRAGMA user_version", version);
  if (s.rc == SQLITE_OK) s.rc = QueryText(db, "SELECT count(*) FROM sqlite_schema", tables);
  if (s.rc != SQLITE_OK) {
    s.readError = sqlite3_errmsg(db);
    return s;
  }
  // Both must be zero: version 0 with 3 tables is somebody else's database and is reported below
  // as "schema version 0".
  s.empty = version == "0" && tables == "0";
  if (s.empty) return s;
  if (version != std::to_string(SqlitePrefsStore::kSchemaVersion)) {
    s.unknown = "schema version " + version;
    return s;
  }
  sqlite3_stmt* stmt = nullptr;
  // Compiled but never stepped: preparing is enough to make SQLite resolve the table and both
  // columns. SQLITE_ERROR means they are not there; other codes are failures to read.
  int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
  sqlite3_finalize(stmt);
  if (rc == SQLITE_ERROR) {
    s.unknown = "no prefs(key, value) table";
  } else if (rc != SQLITE_OK) {
    s.rc = rc;
    s.readError = sqlite3_errmsg(db);
  }
  return s;
}

// Reads every saved key into `map`; returns an SQLite result code.
int LoadEntries(sqlite3* db, PrefsMap& map) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    std::string key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    int type = sqlite3_column_type(stmt, 1);
    // Read as 64 bits so that the range test sees the true value: 4294967301 read as 32 bits would
    // come back as 5.
    sqlite3_int64 number = sqlite3_column_int64(stmt, 1);
    if (type == SQLITE_INTEGER && number >= INT_MIN && number <= INT_MAX) {
      map.Set(key, static_cast<int>(number));
    } else if (type == SQLITE_TEXT) {
      // The explicit byte count keeps a text with zero bytes inside it whole.
      map.Set(key, std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                               sqlite3_column_bytes(stmt, 1)));
    } else {
      Log("Saved keys: ignoring key \"" + key +
          "\", which holds neither a 32-bit integer nor a text");
    }
  }
  sqlite3_finalize(stmt);
  // Any end other than SQLITE_DONE leaves `map` incomplete; ReadWith then replaces the whole
  // result, so a partial map is not used.
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Reads the file on a read-only connection, which never changes it: a damaged file and its WAL
// keep their bytes (a writable connection would delete an unusable WAL on closing).
FileContents ReadWith(const std::string& name, int flags, const char* vfs) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | flags, vfs);
  FileContents found;
  std::string check;
  // Each step runs only if the ones before it passed: open, integrity check, schema, entries. The
  // busy timeout lets the reads wait up to a second for another connection's lock.
  if (rc != SQLITE_OK) {
    found = ReadFailure(db, rc, "cannot open");
  } else if (sqlite3_busy_timeout(db, 1000);
             (rc = QueryText(db, "PRAGMA quick_check", check)) != SQLITE_OK) {
    found = ReadFailure(db, rc, "integrity check failed");
  } else if (check != "ok") {
    // The check can run without an error code and still describe damage in its answer; a sound
    // file answers "ok".
    found = Found(FileContents::Kind::Damaged, "integrity check failed: " + check);
  } else if (Schema schema = ReadSchema(db); schema.rc != SQLITE_OK) {
    found = ReadFailure(db, schema.rc, "cannot read the schema");
  } else if (!schema.unknown.empty()) {
    found = Found(FileContents::Kind::UnknownSchema, schema.unknown);
  } else if (schema.empty) {
    found.kind = FileContents::Kind::Empty;
  } else if ((rc = LoadEntries(db, found.map)) != SQLITE_OK) {
    found = ReadFailure(db, rc, "cannot read the saved keys");
  }
  // SQLite wants a handle closed even after a failed open, and closing null does nothing.
  sqlite3_close(db);
  return found;
}

// "file:" URI of a path, for SQLite's URI parameters.
std::string FileUri(const fs::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  // Bytes are taken as unsigned so that those above 127 index kHex correctly. A space, 0x20, gives
  // digits 2 and 0, so "/a b" becomes "file:/a%20b"; a "?" in a name becomes %3F instead of
  // starting the parameters.
  for (unsigned char c : file.string()) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '/' || c == '.' || c == '-' || c == '_' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

// True when the file's WAL may hold commits: then a read without it is not the whole store.
bool WalMayHoldCommits(const fs::path& file) {
  std::error_code ec;
  uintmax_t size = fs::file_size(file.string() + "-wal", ec);
  if (!ec) return size > 0;
  // A missing WAL holds nothing; any other error leaves the question open and counts as "may
  // hold".
  return ec != std::errc::no_such_file_or_directory;
}

// A WAL database opens read-only only where its index file can be made (not in a read-only
// folder, nor on a full disk). Read as immutable it needs nothing beside the file, but commits
// still in its WAL are not seen then, so such a read counts only when the WAL is empty.
FileContents ReadExisting(const fs::path& file, const char* vfs) {
  FileContents found = ReadWith(file.string(), 0, vfs);
  if (found.kind != FileContents::Kind::Unreadable || WalMayHoldCommits(file)) return found;
  FileContents frozen = ReadWith(FileUri(file) + "?immutable=1", SQLITE_OPEN_URI, vfs);
  // Only a successful second read replaces the first. A damage verdict from it is dropped, so Open
  // detaches rather than moving the file aside.
  bool usable = frozen.kind == FileContents::Kind::Read || frozen.kind == FileContents::Kind::Empty;
  return usable ? frozen : found;
}

std::string TimestampSuffix() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  // ".corrupt-" and the time come to 24 characters with a four-digit year, which fits `buf` with
  // its terminator.
  std::strftime(buf, sizeof buf, ".corrupt-%Y%m%d-%H%M%S", &local);
  return buf;
}

// Renames the store file and its WAL companions aside; returns the new name of the store file,
// or an empty path when it could not be moved.
fs::path MoveAside(const fs::path& file) {
  std::string base = file.string() + TimestampSuffix();
  fs::path aside = base;
  std::error_code ec;
  // Two moves within the same second would collide, so the later one gets "-2", then "-3" and so
  // on. If the existence test itself fails, the loop ends and the rename decides.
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
  // SQLITE_TRANSIENT makes SQLite take its own copy, so the text need not outlive the call.
  return sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()),
                           SQLITE_TRANSIENT);
}

int RunBound(sqlite3_stmt* stmt, const std::string& key, const std::optional<PrefValue>& value) {
  // A statement has to be reset before it can be bound again, and clearing drops the previous
  // key's values.
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  int rc = sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  // An empty `value` means a deletion; that statement has only ?1, so binding a second parameter
  // would fail.
  if (rc == SQLITE_OK && value) rc = BindValue(stmt, 2, *value);
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  // Ends the statement now rather than at its next use, so it is not left active when the
  // transaction commits.
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int CountKeys(sqlite3* db, std::string& count) {
  return QueryText(db, "SELECT count(*) FROM prefs", count);
}

}  // namespace

SqlitePrefsStore::SqlitePrefsStore(fs::path file, PrefsFileOptions options)
    : file_(std::move(file)), options_(options) {}

// Returns a store whatever happens to the file; trouble shows in its state, not as a null pointer.
// Nothing is written to an existing file until it has been read and recognised, and an Empty one
// matches no branch below and gets its schema from Connect.
std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::Open(const fs::path& file,
                                                         PrefsFileOptions options) {
  std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(file, options));
  const std::string name = file.string();
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  fs::file_status status = fs::status(file, ec);
  // A missing file may set `ec` too and is the normal first run. Other errors could hide an
  // existing store, so nothing is created.
  if (ec && status.type() != fs::file_type::not_found) {
    store->Detach("cannot tell whether " + name + " exists (" + ec.message() + ")");
    return store;
  }
  if (fs::exists(status)) {
    FileContents found = ReadExisting(file, options.vfs);
    using Kind = FileContents::Kind;
    if (found.kind == Kind::Damaged) {
      fs::path aside = MoveAside(file);
      if (aside.empty()) {
        store->Detach(name + " is damaged (" + found.reason + ") and cannot be moved aside");
        return store;
      }
      Log("Saved keys: " + name + " is damaged (" + found.reason + "); moved it to " +
          aside.string() + " and starting from defaults");
    } else if (found.kind == Kind::UnknownSchema) {
      store->Detach(name + " holds a store this game does not know (" + found.reason + ")");
      return store;
    } else if (found.kind == Kind::Unreadable) {
      store->Detach("cannot read " + name + " (" + found.reason + ")");
      return store;
    } else if (found.kind == Kind::Read) {
      store->map_ = std::move(found.map);
      // The keys in the file are now the ones in the map, so Connect may accept a file that holds
      // keys.
      store->expectsNoKeys_ = false;
    }
  }
  std::string reason;
  // Failed may pass, so it is retried with the writes kept; Foreign will not, so the store gives
  // the file up.
  switch (store->Connect(reason)) {
    case Connected::Yes:
      store->state_ = State::Durable;
      break;
    case Connected::Failed:
      store->StartRetrying(reason);
      break;
    case Connected::Foreign:
      store->Detach(reason);
      break;
  }
  return store;
}

SqlitePrefsStore::~SqlitePrefsStore() {
  // Forces a last attempt even if the retry interval has not run out.
  Commit(true);
  Disconnect();
}

// Opens the writable connection, checks the file again and prepares the two write statements. The
// members are set only at the very end, so a failure leaves them as they were and `reason` says
// why.
SqlitePrefsStore::Connected SqlitePrefsStore::Connect(std::string& reason) {
  const std::string name = file_.string();
  sqlite3* db = nullptr;
  int rc =
      sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, options_.vfs);
  // The message is copied into `reason` before the close, because SQLite's error text belongs to
  // the connection.
  auto fail = [&](const std::string& what, Connected outcome = Connected::Failed) {
    reason = what;
    sqlite3_close(db);
    return outcome;
  };
  if (rc != SQLITE_OK) return fail(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  // SQLite falls back to a read-only connection when the file is write-protected and still reports
  // success, so this has to be asked.
  if (sqlite3_db_readonly(db, "main") == 1) return fail("the file is read-only");
  sqlite3_busy_timeout(db, 1000);
  // The file may have changed since Open read it, above all when this is a retry much later.
  Schema schema = ReadSchema(db);
  if (schema.rc != SQLITE_OK) return fail(schema.readError);
  if (!schema.unknown.empty())
    return fail(name + " now holds a store this game does not know (" + schema.unknown + ")",
                Connected::Foreign);
  std::string keys = "0";
  // Counts only when this run believes the file has no keys; otherwise `keys` stays "0" and
  // passes. If another process saved 3 keys in the meantime, "3" makes the file Foreign instead of
  // mixing two sets of progress.
  if (!schema.empty && expectsNoKeys_ && (rc = CountKeys(db, keys)) != SQLITE_OK)
    return fail(sqlite3_errmsg(db));
  if (keys != "0")
    return fail(name + " now holds saved keys this run never read", Connected::Foreign);
  std::string mode;
  if (QueryText(db, "PRAGMA journal_mode=WAL", mode) != SQLITE_OK) return fail(sqlite3_errmsg(db));
  if (mode != "wal") Log("Saved keys: " + name + " runs without WAL (journal " + mode + ")");
  // In WAL mode FULL syncs the log at each commit, so a committed write survives a power cut.
  sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  // One transaction covers the table and the version, so no file is left with just one of them.
  // The version written must equal kSchemaVersion, or ReadSchema would refuse the file next time.
  if (schema.empty &&
      sqlite3_exec(db,
                   "BEGIN; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                   "PRAGMA user_version = 1; COMMIT;",
                   nullptr, nullptr, nullptr) != SQLITE_OK) {
    std::string error = sqlite3_errmsg(db);
    // sqlite3_exec stops at the first failing statement and can leave the BEGIN open. The error
    // was copied first because this call replaces it.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return fail("cannot create the schema: " + error);
  }
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* erase = nullptr;
  rc = sqlite3_prepare_v2(db,
                          "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                          "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                          -1, &upsert, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &erase, nullptr);
  if (rc != SQLITE_OK) {
    // sqlite3_close refuses a connection that still has prepared statements.
    sqlite3_finalize(upsert);
    return fail(sqlite3_errmsg(db));
  }
  db_ = db;
  upsert_ = upsert;
  erase_ = erase;
  return Connected::Yes;
}

// Statements go before their connection. Null handles are accepted and the members end up null, so
// calling this twice or without a connection is harmless.
void SqlitePrefsStore::Disconnect() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(erase_);
  sqlite3_close(db_);
  upsert_ = erase_ = nullptr;
  db_ = nullptr;
}

// Gives up the file for this run: the queue is dropped, and Record and Commit skip the file from
// then on, while map_ goes on holding the values.
void SqlitePrefsStore::Detach(const std::string& why) {
  Log("Saved keys: " + why + "; the file is left as it is and this run's progress is not saved");
  Disconnect();
  pending_.clear();
  state_ = State::Detached;
}

void SqlitePrefsStore::StartRetrying(const std::string& why) {
  Log("Saved keys: cannot write to " + file_.string() + " (" + why +
      "); playing on from what it holds, the writes are kept and retried");
  Disconnect();
  state_ = State::Retrying;
  // A steady clock keeps the interval right when the system time is changed.
  nextAttempt_ = std::chrono::steady_clock::now() + options_.retryInterval;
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
    // Copied, not moved: the same value goes into the queue below.
    map_.Set(key, *value);
  } else {
    map_.Erase(key);
  }
  if (state_ == State::Detached) return;
  // One entry per key, the last change winning: setting 1, setting 2 and then deleting leaves a
  // single empty value, which is written as one DELETE.
  auto it = pending_.find(key);
  if (it == pending_.end()) {
    pending_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
}

void SqlitePrefsStore::Commit(bool now) {
  // Retrying goes on even with nothing queued, so that the store can become Durable again.
  if (state_ == State::Detached || (state_ == State::Durable && pending_.empty())) return;
  const auto clock = std::chrono::steady_clock::now();
  if (state_ == State::Retrying) {
    if (!now && clock < nextAttempt_) return;
    // Set before the attempt, so failures are spaced too; a forced attempt also restarts the
    // interval.
    nextAttempt_ = clock + options_.retryInterval;
    std::string reason;
    Connected connected = Connect(reason);
    if (connected == Connected::Foreign) return Detach(reason);
    if (connected == Connected::Failed) return;
  }
  std::string error = WritePending();
  if (!error.empty()) {
    // Only the change from Durable to Retrying is logged. A failure during a retry just closes the
    // new connection, keeping the queue and the state for the next attempt.
    if (state_ == State::Durable) return StartRetrying(error);
    Disconnect();
    return;
  }
  // From here the file holds this run's own keys, which a later reconnect must not take for
  // foreign ones. It has to be tested before the queue is cleared.
  if (!pending_.empty()) expectsNoKeys_ = false;
  pending_.clear();
  if (state_ == State::Retrying) Log("Saved keys: writing to " + file_.string() + " works again");
  state_ = State::Durable;
}

// Writes the whole queue or none of it, and returns the error text, empty on success. The queue
// itself is left for Commit to clear.
std::string SqlitePrefsStore::WritePending() {
  if (pending_.empty()) return "";
  // IMMEDIATE takes the write lock at the start, so a busy database shows here and not halfway
  // through the writes.
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return sqlite3_errmsg(db_);
  }
  int rc = SQLITE_OK;
  for (auto it = pending_.begin(); it != pending_.end() && rc == SQLITE_OK; ++it) {
    rc = RunBound(it->second ? upsert_ : erase_, it->first, it->second);
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return "";
  // Copied before the ROLLBACK, which would overwrite it. A failed COMMIT comes this way too.
  std::string error = sqlite3_errmsg(db_);
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return error;
}

}  // namespace pp
