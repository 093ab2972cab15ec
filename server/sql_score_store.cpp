#include "server/sql_score_store.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <map>
#include <stdexcept>

#include "server/score_schema.h"

namespace pp {
namespace {

constexpr const char* kInsertNew =
    "INSERT INTO entries (device_id, name, score, weapon, avatar, reached)"
    " VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT (device_id) DO NOTHING RETURNING 1";
// Also takes the row lock (PostgreSQL) before the old score is read.
constexpr const char* kUpdateProfile =
    "UPDATE entries SET name = $2, weapon = $3, avatar = $4 WHERE device_id = $1";
constexpr const char* kSelectScore = "SELECT score FROM entries WHERE device_id = $1";
constexpr const char* kUpdateScore =
    "UPDATE entries SET score = $2, reached = $3 WHERE device_id = $1";
constexpr const char* kBumpCount =
    "INSERT INTO score_counts (score, n) VALUES ($1, $2)"
    " ON CONFLICT (score) DO UPDATE SET n = score_counts.n + excluded.n";
constexpr const char* kDropEmptyCount = "DELETE FROM score_counts WHERE score = $1 AND n = 0";
constexpr const char* kBumpBucket =
    "INSERT INTO score_buckets (bucket, n) VALUES ($1, $2)"
    " ON CONFLICT (bucket) DO UPDATE SET n = score_buckets.n + excluded.n";
constexpr const char* kDropEmptyBucket = "DELETE FROM score_buckets WHERE bucket = $1 AND n = 0";
constexpr const char* kList =
    "SELECT device_id, name, score, weapon, avatar FROM entries"
    " WHERE score >= $1 AND score < $2 ORDER BY score DESC, reached, device_id LIMIT $3";
// Rank = 1 + entries in higher buckets + entries above this score within its own bucket.
constexpr const char* kFind =
    "SELECT name, score, weapon, avatar,"
    " (SELECT CAST(COALESCE(SUM(n), 0) AS BIGINT) FROM score_buckets WHERE bucket > e.score / 64)"
    " + (SELECT CAST(COALESCE(SUM(n), 0) AS BIGINT) FROM score_counts"
    "    WHERE score > e.score AND score < (e.score / 64 + 1) * 64) + 1"
    " FROM entries e WHERE device_id = $1";
static_assert(kScoreBucketWidth == 64, "kFind spells the bucket width out");

int64_t NowMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

int32_t AsInt32(const SqlValue& value) {
  return static_cast<int32_t>(std::get<int64_t>(value));
}

void Bump(SqlSession& session, const char* bump, const char* dropEmpty, int64_t key,
          int64_t delta) {
  const SqlValue params[] = {key, delta};
  session.Run(bump, params);
  if (delta < 0) session.Run(dropEmpty, {params, 1});
}

// Net changes of score_counts and score_buckets made by one transaction, applied at its end:
// count rows before bucket rows, each in ascending order, so concurrent transactions take their
// row locks in one global order and cannot deadlock.
struct CountChanges {
  std::map<int64_t, int64_t> counts;
  std::map<int64_t, int64_t> buckets;

  void Add(int64_t score, int64_t delta) {
    counts[score] += delta;
    buckets[score / kScoreBucketWidth] += delta;
  }

  void Apply(SqlSession& session) const {
    for (const auto& [score, delta] : counts) {
      if (delta) Bump(session, kBumpCount, kDropEmptyCount, score, delta);
    }
    for (const auto& [bucket, delta] : buckets) {
      if (delta) Bump(session, kBumpBucket, kDropEmptyBucket, bucket, delta);
    }
  }
};

void PostOne(SqlSession& session, const ScoreEntry& e, int64_t now, CountChanges& changes) {
  const SqlValue params[] = {
      e.idDevice, e.name, int64_t{e.score}, int64_t{e.weapon}, int64_t{e.indexAvatar}, now};
  if (!session.Run(kInsertNew, params).empty()) {
    changes.Add(e.score, +1);
    return;
  }
  const SqlValue profile[] = {e.idDevice, e.name, int64_t{e.weapon}, int64_t{e.indexAvatar}};
  session.Run(kUpdateProfile, profile);
  const auto rows = session.Run(kSelectScore, {params, 1});
  const int64_t old = std::get<int64_t>(rows.at(0).at(0));
  if (old == e.score) return;
  const SqlValue scoreParams[] = {e.idDevice, int64_t{e.score}, now};
  session.Run(kUpdateScore, scoreParams);
  changes.Add(old, -1);
  changes.Add(e.score, +1);
}

}  // namespace

SqlScoreStore::SqlScoreStore(SessionPool::Factory factory) : pool_(std::move(factory)) {
  MigrateScoreSchema(*pool_.Acquire());
}

void SqlScoreStore::Post(std::span<const ScoreEntry> entries) {
  for (const ScoreEntry& entry : entries) {
    if (entry.score < 0) throw std::invalid_argument("scores are never negative");
  }
  // Entry rows are locked in device id order for the same reason as CountChanges; a device
  // posted twice in one call keeps its last entry.
  std::vector<const ScoreEntry*> ordered;
  for (const ScoreEntry& entry : entries) ordered.push_back(&entry);
  std::stable_sort(ordered.begin(), ordered.end(), [](const ScoreEntry* a, const ScoreEntry* b) {
    return a->idDevice < b->idDevice;
  });
  auto session = pool_.Acquire();
  session->BeginWrite();
  try {
    const int64_t now = NowMicros();
    CountChanges changes;
    for (const ScoreEntry* entry : ordered) PostOne(*session, *entry, now, changes);
    changes.Apply(*session);
    session->Commit();
  } catch (...) {
    session->Rollback();
    throw;
  }
}

std::vector<ScoreEntry> SqlScoreStore::List(const ScoreRange& range, int32_t limit) {
  const SqlValue params[] = {
      int64_t{range.minScore.value_or(std::numeric_limits<int32_t>::min())},
      range.maxScore ? int64_t{*range.maxScore} : std::numeric_limits<int64_t>::max(),
      int64_t{limit}};
  auto session = pool_.Acquire();
  std::vector<ScoreEntry> entries;
  for (const SqlRow& row : session->Run(kList, params)) {
    entries.push_back({std::get<std::string>(row[0]), std::get<std::string>(row[1]),
                       AsInt32(row[2]), AsInt32(row[3]), AsInt32(row[4])});
  }
  return entries;
}

std::optional<RankedEntry> SqlScoreStore::Find(std::string_view idDevice) {
  const SqlValue params[] = {std::string(idDevice)};
  auto session = pool_.Acquire();
  const auto rows = session->Run(kFind, params);
  if (rows.empty()) return std::nullopt;
  const SqlRow& row = rows[0];
  return RankedEntry{{std::string(idDevice), std::get<std::string>(row[0]), AsInt32(row[1]),
                      AsInt32(row[2]), AsInt32(row[3])},
                     std::get<int64_t>(row[4])};
}

bool SqlScoreStore::Healthy() {
  try {
    auto session = pool_.Acquire();
    return !session->Run("SELECT 1", {}).empty();
  } catch (const StoreError&) {
    return false;
  }
}

}  // namespace pp
