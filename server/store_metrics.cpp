/*
 * Renders the store's figures as Prometheus text. The token check counter and the build line need
 * no storage and are written first; the figures read from the store follow, and a StoreError ends
 * them without losing what is already in the output.
 */
#include "server/store_metrics.h"

#include <array>

#ifndef PP_SCORES_VERSION
// Has to be a string literal, since it is joined to its neighbours at compile time.
#define PP_SCORES_VERSION "unknown"
#endif
#ifndef PP_SCORES_COMMIT
#define PP_SCORES_COMMIT "unknown"
#endif

namespace pp {
namespace {

// The game's tiers by their lowest level, best first.
constexpr std::array<std::pair<const char*, int32_t>, 4> kTiers = {
    {{"A", 1000}, {"B", 500}, {"C", 100}, {"D", 0}}};

void Gauge(std::string& out, const char* name, const char* help, int64_t value) {
  out += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " gauge\n" + name + " " +
         std::to_string(value) + "\n";
}

}  // namespace

std::string RenderStoreMetrics(ScoreStore& store, const std::string& storeKind,
                               uint64_t tokenChecks) {
  std::string out =
      "# HELP pulp_scores_token_checks_total Device token digests computed (rate(): per second).\n"
      "# TYPE pulp_scores_token_checks_total counter\n"
      "pulp_scores_token_checks_total " +
      std::to_string(tokenChecks) +
      "\n# HELP pulp_scores_build_info The build that serves, and its store.\n"
      "# TYPE pulp_scores_build_info gauge\n"
      "pulp_scores_build_info{version=\"" PP_SCORES_VERSION "\",commit=\"" PP_SCORES_COMMIT
      "\",store=\"" +
      storeKind + "\"} 1\n";
  try {
    // A tier's players: those at or above its lowest level, less those of the tiers above.
    std::string tiers =
        "# HELP pulp_scores_players Players on the leaderboard, by tier.\n"
        "# TYPE pulp_scores_players gauge\n";
    // Holds the running total of the tiers already written. With 3 players at 1000 or more and 10
    // at 500 or more, A shows 3 and B shows 10 - 3 = 7. This works only while kTiers runs from the
    // highest level down.
    int64_t above = 0;
    for (const auto& [tier, lowest] : kTiers) {
      const int64_t atOrAbove = lowest == 0 ? store.CountPlayers() : store.CountAbove(lowest - 1);
      tiers += std::string("pulp_scores_players{tier=\"") + tier + "\"} " +
               std::to_string(atOrAbove - above) + "\n";
      above = atOrAbove;
    }
    const StorageSizes sizes = store.Sizes();
    // Added only once all the store's calls have succeeded, so a failure part way leaves out the
    // whole tier block and not just some of its lines.
    out += tiers;
    // A negative size is left out; zero is still reported.
    if (sizes.databaseBytes >= 0) {
      Gauge(out, "pulp_scores_database_bytes", "Size of the database.", sizes.databaseBytes);
    }
    if (sizes.logBytes >= 0) {
      Gauge(out, "pulp_scores_wal_bytes", "Size of the database's write-ahead log.",
            sizes.logBytes);
    }
  } catch (const StoreError&) {
    // /healthz reports the storage; the request counters above still render.
  }
  return out;
}

}  // namespace pp
