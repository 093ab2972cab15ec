/*
 * Turns a database name into a store or a single session. PostgreSQL URIs are recognised first and
 * passed on whole; other names are resolved to a SQLite path by SqlitePathOf, which throws for
 * unknown ones. The store receives a factory that it calls for each connection it needs.
 */
#include "server/store_factory.h"

#include <filesystem>

#include "server/pg_session.h"
#include "server/sql_score_store.h"
#include "server/wal_checkpointer.h"

namespace pp {

namespace {

bool IsPostgres(const std::string& db) {
  return db.starts_with("postgresql://") || db.starts_with("postgres://");
}

}  // namespace

std::string SqlitePathOf(const std::string& db, const std::string& dataDir) {
  if (IsPostgres(db)) return {};
  if (db == "sqlite") {
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    if (error) throw StoreError("cannot create data folder " + dataDir + ": " + error.message());
    return (std::filesystem::path(dataDir) / "scores.db").string();
  }
  // Drops the 7 characters of "sqlite:", so "sqlite::memory:" gives ":memory:".
  if (db.starts_with("sqlite:")) return db.substr(7);
  throw StoreError("unknown database \"" + db + "\" (use sqlite, sqlite:PATH or postgresql://)");
}

std::unique_ptr<SqlSession> OpenSqlSession(const std::string& db, const std::string& dataDir,
                                           SqliteSync sync) {
  if (IsPostgres(db)) return std::make_unique<PgSession>(db);
  // The mutex belongs to this session alone; writers on other sessions are kept apart by SQLite's
  // own locking.
  return std::make_unique<SqliteSession>(SqlitePathOf(db, dataDir), sync,
                                         std::make_shared<std::mutex>());
}

std::unique_ptr<ScoreStore> OpenScoreStore(const std::string& db, const std::string& dataDir,
                                           SqliteSync sync) {
  if (IsPostgres(db)) {
    return std::make_unique<SqlScoreStore>([db] { return std::make_unique<PgSession>(db); });
  }
  const std::string path = SqlitePathOf(db, dataDir);
  auto writeLock = std::make_shared<std::mutex>();
  // An in-memory database has no log to checkpoint.
  auto checkpointer =
      path == ":memory:" ? nullptr : std::make_shared<WalCheckpointer>(path, sync, writeLock);
  return std::make_unique<SqlScoreStore>(
      [path, sync, writeLock, checkpointer] {
        return std::make_unique<SqliteSession>(path, sync, writeLock, checkpointer);
      },
      path != ":memory:");
}

}  // namespace pp
