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

}  // namespace pp
