#include "server/score_schema.h"

#include <array>
#include <vector>

#include "server/name_fold.h"
#include "server/score_store.h"

namespace pp {
namespace {

// entries: one row per device. `reached` (microseconds since the epoch) is when the entry first
// posted its current score; it orders ties.
// score_counts: how many entries hold each score; score_buckets: how many hold a score in each
// block of kScoreBucketWidth scores. Both are kept in the same transaction as the entries, so a
// rank sums at most a few dozen bucket rows plus the counts inside its own bucket, instead of
// counting entries.
// Version 2: token_hash holds the device token's digest ('' for an entry that never sent a
// token); entries_name serves the leaderboard page's name search.
// Version 3: transfer_codes holds the one-time codes that move an entry to another device, by the
// SHA-256 of the code (hex), with the entry's device id and the expiry (microseconds).
// Version 4: banned holds banned devices with the entry each had (score -1: none), out of
// entries and the counts, so lists and ranks never see them.
// Version 5: name_fold holds CaseFold(name), bytewise ordered on both databases, so the page's
// search by name prefix, whatever the letter case, is a range of the entries_fold index.
// Version 6: entries_name is dropped. Admin's find by exact name reads the range of its folded
// name in entries_fold instead, and each post has one index fewer to change.
struct Migration {
  std::vector<const char*> sqlite;
  std::vector<const char*> postgres;
  // Fills what the statements added from what the rows hold; then `indexes` are built (the
  // same text on both databases).
  void (*fill)(SqlSession&) = nullptr;
  std::vector<const char*> indexes = {};
};

// The folded name of every existing entry, in pages of device ids.
void FillFoldedNames(SqlSession& session) {
  std::string after;
  for (;;) {
    const SqlValue page[] = {after, int64_t{1000}};
    const auto rows = session.Run(
        "SELECT device_id, name FROM entries WHERE device_id > $1 ORDER BY device_id LIMIT $2",
        page);
    if (rows.empty()) return;
    for (const SqlRow& row : rows) {
      const SqlValue params[] = {row[0], CaseFold(std::get<std::string>(row[1]))};
      session.Run("UPDATE entries SET name_fold = $2 WHERE device_id = $1", params);
    }
    after = std::get<std::string>(rows.back()[0]);
  }
}

const std::array<Migration, kScoreSchemaVersion> kMigrations = {{
    {{
         "CREATE TABLE entries (device_id TEXT PRIMARY KEY, name TEXT NOT NULL,"
         " score INTEGER NOT NULL, weapon INTEGER NOT NULL, avatar INTEGER NOT NULL,"
         " reached INTEGER NOT NULL) WITHOUT ROWID",
         "CREATE INDEX entries_rank ON entries (score DESC, reached, device_id)",
         "CREATE TABLE score_counts (score INTEGER PRIMARY KEY, n INTEGER NOT NULL)",
         "CREATE TABLE score_buckets (bucket INTEGER PRIMARY KEY, n INTEGER NOT NULL)",
     },
     {
         "CREATE TABLE entries (device_id TEXT COLLATE \"C\" PRIMARY KEY, name TEXT NOT NULL,"
         " score BIGINT NOT NULL, weapon BIGINT NOT NULL, avatar BIGINT NOT NULL,"
         " reached BIGINT NOT NULL)",
         "CREATE INDEX entries_rank ON entries (score DESC, reached, device_id)",
         "CREATE TABLE score_counts (score BIGINT PRIMARY KEY, n BIGINT NOT NULL)",
         "CREATE TABLE score_buckets (bucket BIGINT PRIMARY KEY, n BIGINT NOT NULL)",
     }},
    {{
         "ALTER TABLE entries ADD COLUMN token_hash TEXT NOT NULL DEFAULT ''",
         "CREATE INDEX entries_name ON entries (name, score DESC, reached, device_id)",
     },
     {
         "ALTER TABLE entries ADD COLUMN token_hash TEXT NOT NULL DEFAULT ''",
         "CREATE INDEX entries_name ON entries (name, score DESC, reached, device_id)",
     }},
    {{
         "CREATE TABLE transfer_codes (code_hash TEXT PRIMARY KEY, device_id TEXT NOT NULL,"
         " expires INTEGER NOT NULL) WITHOUT ROWID",
         "CREATE INDEX transfer_codes_device ON transfer_codes (device_id)",
     },
     {
         "CREATE TABLE transfer_codes (code_hash TEXT COLLATE \"C\" PRIMARY KEY,"
         " device_id TEXT COLLATE \"C\" NOT NULL, expires BIGINT NOT NULL)",
         "CREATE INDEX transfer_codes_device ON transfer_codes (device_id)",
     }},
    {{
         "CREATE TABLE banned (device_id TEXT PRIMARY KEY, name TEXT NOT NULL,"
         " score INTEGER NOT NULL, weapon INTEGER NOT NULL, avatar INTEGER NOT NULL,"
         " reached INTEGER NOT NULL, token_hash TEXT NOT NULL, banned_at INTEGER NOT NULL)"
         " WITHOUT ROWID",
     },
     {
         "CREATE TABLE banned (device_id TEXT COLLATE \"C\" PRIMARY KEY, name TEXT NOT NULL,"
         " score BIGINT NOT NULL, weapon BIGINT NOT NULL, avatar BIGINT NOT NULL,"
         " reached BIGINT NOT NULL, token_hash TEXT NOT NULL, banned_at BIGINT NOT NULL)",
     }},
    {{"ALTER TABLE entries ADD COLUMN name_fold TEXT NOT NULL DEFAULT ''"},
     {"ALTER TABLE entries ADD COLUMN name_fold TEXT COLLATE \"C\" NOT NULL DEFAULT ''"},
     FillFoldedNames,
     {"CREATE INDEX entries_fold ON entries (name_fold, score DESC, reached, device_id)"}},
    {{"DROP INDEX IF EXISTS entries_name"}, {"DROP INDEX IF EXISTS entries_name"}},
}};

int64_t CurrentVersion(SqlSession& session) {
  const auto rows = session.Run("SELECT COALESCE(MAX(version), 0) FROM schema_version", {});
  return rows.empty() ? 0 : std::get<int64_t>(rows[0][0]);
}

}  // namespace

void MigrateScoreSchema(SqlSession& session) {
  session.BeginWrite();
  try {
    if (session.Dialect() == SqlDialect::kPostgres) {
      // Serialises concurrent first starts; DDL alone would race on the catalog.
      session.Run("SELECT pg_advisory_xact_lock(7342001)", {});
    }
    session.Run("CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)", {});
    const int64_t version = CurrentVersion(session);
    if (version > kScoreSchemaVersion) {
      throw StoreError("database schema version " + std::to_string(version) +
                       " is newer than this server's " + std::to_string(kScoreSchemaVersion));
    }
    for (int64_t v = version; v < kScoreSchemaVersion; ++v) {
      const Migration& step = kMigrations[v];
      const auto& statements =
          session.Dialect() == SqlDialect::kSqlite ? step.sqlite : step.postgres;
      for (const char* sql : statements) session.Run(sql, {});
      if (step.fill) step.fill(session);
      for (const char* sql : step.indexes) session.Run(sql, {});
    }
    if (version != kScoreSchemaVersion) {
      session.Run("DELETE FROM schema_version", {});
      const SqlValue newVersion = kScoreSchemaVersion;
      session.Run("INSERT INTO schema_version (version) VALUES ($1)", {&newVersion, 1});
    }
    session.Commit();
  } catch (...) {
    session.Rollback();
    throw;
  }
}

}  // namespace pp
