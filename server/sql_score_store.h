#pragma once

#include "server/score_store.h"
#include "server/session_pool.h"

namespace pp {

// The leaderboard on a SQL database (SQLite or PostgreSQL, through SqlSession). The schema is
// migrated when the store opens.
class SqlScoreStore : public ScoreStore {
 public:
  explicit SqlScoreStore(SessionPool::Factory factory);

  void Post(std::span<const ScoreEntry> entries) override;
  std::vector<ScoreEntry> List(const ScoreRange& range, int32_t limit) override;
  std::optional<RankedEntry> Find(std::string_view idDevice) override;
  bool Healthy() override;

 private:
  SessionPool pool_;
};

}  // namespace pp
