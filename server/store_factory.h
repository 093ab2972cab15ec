#pragma once

#include <memory>
#include <string>

#include "server/score_store.h"
#include "server/sqlite_session.h"

namespace pp {

// Opens the store named by `db`: "sqlite" (the file scores.db in `dataDir`), "sqlite:PATH", or a
// PostgreSQL URI ("postgresql://..." or "postgres://..."). The schema is created or migrated.
// Throws StoreError when the database cannot be opened.
std::unique_ptr<ScoreStore> OpenScoreStore(const std::string& db, const std::string& dataDir,
                                           SqliteSync sync);

// The SQLite file `db` names (as above), or "" for a PostgreSQL URI. Throws StoreError for a
// name of neither kind.
std::string SqlitePathOf(const std::string& db, const std::string& dataDir);

// One connection to the database `db` names, for the operator's commands. Open the store first
// so that the schema is there.
std::unique_ptr<SqlSession> OpenSqlSession(const std::string& db, const std::string& dataDir,
                                           SqliteSync sync);

}  // namespace pp
