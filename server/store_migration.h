#pragma once

#include <cstdint>

#include "server/sql_session.h"

namespace pp {

struct MigrationCounts {
  int64_t entries = 0;
  int64_t banned = 0;
};

// Copies every entry (with its time, token digest and avatar index) and every banned device from
// one score database to another of either kind, whose schema is current and which must be empty;
// the counts behind the ranks are rebuilt from the copied entries. All in one transaction on
// `to`. Afterwards both are read back in full and compared: every row, and the counts of every
// score and bucket, so every rank is the same. Throws StoreError, leaving `to` unchanged, when
// anything differs or fails.
MigrationCounts MigrateScores(SqlSession& from, SqlSession& to);

}  // namespace pp
