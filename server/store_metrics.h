#pragma once

#include <cstdint>
#include <string>

#include "server/score_store.h"

namespace pp {

// The leaderboard's own figures for /metrics, read from the store on each scrape: players per
// tier, the database's and its log's size, the token checks so far, and what build serves
// (`storeKind`: "sqlite" or "postgresql"). A store that fails leaves its lines out.
std::string RenderStoreMetrics(ScoreStore& store, const std::string& storeKind,
                               uint64_t tokenChecks);

}  // namespace pp
