/*
 * Moves a leaderboard between two databases through plain SQL that both dialects accept. Rows are
 * read in pages ordered by device id and written with multi-row inserts, then the count tables are
 * rebuilt from the new entries. The same paging reads both sides again for comparison before the
 * target commits, so a difference rolls everything back.
 */
#include "server/store_migration.h"

#include <string>

#include "server/score_store.h"

namespace pp {
namespace {

// Rows copied per statement: one multi-row INSERT binds 8 values a row, within the
// parameter limits of both databases (SQLite 32 766, PostgreSQL 65 535).
constexpr int64_t kBatchRows = 500;

// `width` must equal the number of names in `columns`, as it sets the placeholders per row.
// device_id has to come first: paging takes its next starting point from column 0.
struct Table {
  const char* name;
  const char* columns;
  int width;
};

constexpr Table kEntries = {
    "entries", "device_id, name, score, weapon, avatar, reached, token_hash, name_fold", 8};
constexpr Table kBanned = {
    "banned", "device_id, name, score, weapon, avatar, reached, token_hash, banned_at", 8};

// Returns the rows after the id `after`, at most kBatchRows of them. The last id of one page
// starts the next, so earlier rows are not scanned again as they would be with an offset.
std::vector<SqlRow> Page(SqlSession& session, const Table& table, const std::string& after) {
  const SqlValue params[] = {after, kBatchRows};
  return session.Run(std::string("SELECT ") + table.columns + " FROM " + table.name +
                         " WHERE device_id > $1 ORDER BY device_id LIMIT $2",
                     params);
}

// Numbers run on across rows: with 8 columns, two rows give ($1,...,$8),($9,...,$16), matching the
// flat list of values Copy builds. A full page binds 500 x 8 = 4000 values.
std::string InsertStatement(const Table& table, size_t rows) {
  std::string sql = std::string("INSERT INTO ") + table.name + " (" + table.columns + ") VALUES ";
  int placeholder = 0;
  for (size_t r = 0; r < rows; ++r) {
    sql += r ? ",(" : "(";
    for (int c = 0; c < table.width; ++c) {
      sql += (c ? ",$" : "$") + std::to_string(++placeholder);
    }
    sql += ')';
  }
  return sql;
}

int64_t Copy(SqlSession& from, SqlSession& to, const Table& table) {
  int64_t copied = 0;
  std::string after;
  for (;;) {
    const auto rows = Page(from, table, after);
    if (rows.empty()) return copied;
    std::vector<SqlValue> values;
    values.reserve(rows.size() * table.width);
    for (const SqlRow& row : rows) values.insert(values.end(), row.begin(), row.end());
    to.Run(InsertStatement(table, rows.size()), values);
    copied += static_cast<int64_t>(rows.size());
    after = std::get<std::string>(rows.back()[0]);
  }
}

// Both tables, read in device id order page by page, must hold the same rows.
void CompareRows(SqlSession& a, SqlSession& b, const Table& table) {
  std::string after;
  for (;;) {
    const auto left = Page(a, table, after);
    const auto right = Page(b, table, after);
    if (left != right) {
      throw StoreError(std::string("the copy of ") + table.name + " differs after " +
                       (after.empty() ? "its start" : after));
    }
    // The pages are equal here, so an empty left one means that both sides ended together; extra
    // rows on either side would have failed the test above.
    if (left.empty()) return;
    after = std::get<std::string>(left.back()[0]);
  }
}

void CompareCounts(SqlSession& a, SqlSession& b, const char* sql, const char* what) {
  if (a.Run(sql, {}) != b.Run(sql, {}))
    throw StoreError(std::string("the copy's ") + what + " differ");
}

int64_t Count(SqlSession& session, const char* table) {
  return std::get<int64_t>(
      session.Run(std::string("SELECT COUNT(*) FROM ") + table, {}).at(0).at(0));
}

}  // namespace

MigrationCounts MigrateScores(SqlSession& from, SqlSession& to) {
  for (const char* table : {"entries", "banned"}) {
    if (const int64_t held = Count(to, table); held > 0) {
      throw StoreError("the target database holds " + std::to_string(held) + " rows in " + table +
                       "; scores are migrated into an empty one");
    }
  }
  MigrationCounts counts;
  // Stands outside the try block: if it throws, there is no transaction to roll back.
  to.BeginWrite();
  bool reading = false;
  try {
    // The source is read inside one transaction too, so the copy is one snapshot of it.
    from.Run(
        from.Dialect() == SqlDialect::kPostgres ? "BEGIN ISOLATION LEVEL REPEATABLE READ" : "BEGIN",
        {});
    // Set only once BEGIN has succeeded, so a failed BEGIN is not followed by a ROLLBACK on the
    // source.
    reading = true;
    counts.entries = Copy(from, to, kEntries);
    counts.banned = Copy(from, to, kBanned);
    to.Run("DELETE FROM score_counts", {});
    to.Run("DELETE FROM score_buckets", {});
    to.Run("INSERT INTO score_counts (score, n) SELECT score, COUNT(*) FROM entries GROUP BY score",
           {});
    // Integer division makes buckets of 64 scores: 128 to 191 all fall into bucket 2.
    to.Run(
        "INSERT INTO score_buckets (bucket, n) SELECT score / 64, COUNT(*) FROM entries"
        " GROUP BY score / 64",
        {});
    CompareRows(from, to, kEntries);
    CompareRows(from, to, kBanned);
    CompareCounts(from, to, "SELECT score, n FROM score_counts ORDER BY score", "score counts");
    CompareCounts(from, to, "SELECT bucket, n FROM score_buckets ORDER BY bucket", "bucket counts");
    // The source's transaction lasts until the comparisons are done, so they see the same snapshot
    // that was copied.
    from.Run("COMMIT", {});
    to.Commit();
  } catch (...) {
    to.Rollback();
    if (reading) from.Run("ROLLBACK", {});
    throw;
  }
  return counts;
}

}  // namespace pp
