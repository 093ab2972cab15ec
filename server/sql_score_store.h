#pragma once

#include <memory>
#include <mutex>

#include "server/score_store.h"
#include "server/session_pool.h"

namespace pp {

// The leaderboard on a SQL database (SQLite or PostgreSQL, through SqlSession). The schema is
// migrated when the store opens.
class SqlScoreStore : public ScoreStore {
 public:
  // `postingSession` false: posts lease pooled sessions like everything else (an in-memory
  // database lives in the one connection that made it, which everything must then share).
  explicit SqlScoreStore(SessionPool::Factory factory, bool postingSession = true);

  void Post(std::span<const ScoreEntry> entries) override;
  std::vector<ScoreEntry> List(const ScoreRange& range, int32_t limit) override;
  std::optional<RankedEntry> Find(std::string_view idDevice) override;
  std::vector<bool> PostGuarded(std::span<const GuardedPost> posts) override;
  std::string TokenDigest(std::string_view idDevice) override;
  int64_t CountAbove(int32_t score) override;
  int64_t CountPlayers() override;
  std::vector<ScoreEntry> FindByName(std::string_view name, int32_t limit) override;
  std::vector<ScoreEntry> SearchByName(std::string_view prefix, int32_t limit) override;
  std::vector<ScoreEntry> ListFrom(const ScoreRange& range, int64_t offset, int32_t limit) override;
  std::optional<std::vector<ScoreEntry>> ListNear(const ScoreRange& range,
                                                  std::string_view idDevice, bool after,
                                                  int32_t limit) override;
  int64_t CountIn(const ScoreRange& range) override;
  std::optional<int64_t> Position(std::string_view idDevice) override;
  std::optional<PlayerRecord> Player(std::string_view idDevice) override;
  bool Rename(std::string_view idDevice, const std::string& name) override;
  bool Delete(std::string_view idDevice) override;
  bool Ban(std::string_view idDevice) override;
  bool Unban(std::string_view idDevice) override;
  StorageSizes Sizes() override;
  void Check() override;
  void CheckWrite() override;
  bool StoreTransferCode(std::string_view codeHash, std::string_view idDevice,
                         std::string_view expectedDigest, int64_t expiresMicros) override;
  TransferOutcome ClaimTransfer(std::string_view codeHash, std::string_view newDevice,
                                std::string_view expectedNewDigest, std::string_view newDigest,
                                int64_t nowMicros) override;

 private:
  // Runs `change` in one write transaction; its count changes are applied before the commit.
  template <typename Change>
  auto InWriteTransaction(Change&& change);

  std::vector<bool> Apply(std::span<const GuardedPost> posts, bool guard);

  SessionPool pool_;
  // Posts are applied through one session of their own, whose page cache then stays warm from
  // one batch to the next (a session that also reads would see it emptied by others' commits).
  const bool postingSession_;
  std::mutex postingMutex_;
  std::unique_ptr<SqlSession> posting_;
};

}  // namespace pp
