#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pp {

// One player's entry, keyed by the device identifier. Fields hold validated, sanitised values.
struct ScoreEntry {
  std::string idDevice;
  std::string name;
  int32_t score = 0;
  int32_t weapon = 0;
  int32_t indexAvatar = 0;
};

// An entry with its rank: 1 + the number of entries with a strictly higher score.
struct RankedEntry {
  ScoreEntry entry;
  int64_t rank = 0;
};

// Score bounds of a list: minScore inclusive, maxScore exclusive; absent means unbounded.
struct ScoreRange {
  std::optional<int32_t> minScore;
  std::optional<int32_t> maxScore;
};

// The storage failed (unreachable database, disk error); the request changed nothing.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Leaderboard storage. Every operation is safe to call from many threads at once and keeps no
// state outside the database, so several processes on one database serve one leaderboard.
class ScoreStore {
 public:
  virtual ~ScoreStore() = default;

  // Creates or replaces the entries of their devices; returns once the change has committed.
  // Scores are never negative (std::invalid_argument).
  virtual void Post(std::span<const ScoreEntry> entries) = 0;
  // Entries in the range, best first: score descending, then the earlier to reach that score,
  // then device id.
  virtual std::vector<ScoreEntry> List(const ScoreRange& range, int32_t limit) = 0;
  virtual std::optional<RankedEntry> Find(std::string_view idDevice) = 0;
  // True when the database answers a trivial query.
  virtual bool Healthy() = 0;
};

}  // namespace pp
