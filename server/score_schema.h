#pragma once

#include "server/sql_session.h"

namespace pp {

// The schema version this server writes. Databases at a lower version are migrated on start.
inline constexpr int64_t kScoreSchemaVersion = 6;
// Scores per row of score_buckets: bucket b counts the entries with b * width <= score <
// (b + 1) * width. Scores are never negative.
inline constexpr int64_t kScoreBucketWidth = 64;

// Creates the schema or migrates it to kScoreSchemaVersion, in one write transaction that
// concurrent starts of other servers wait for. Throws StoreError for a database written by a
// newer server.
void MigrateScoreSchema(SqlSession& session);

}  // namespace pp
