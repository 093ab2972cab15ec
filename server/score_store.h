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

// A post that is stored only while the device's token digest is still the one the caller checked
// the token against. Digests are "" for a device without an entry or one that never sent a token.
struct GuardedPost {
  ScoreEntry entry;
  std::string expectedDigest;
  // When not empty: the digest of a new entry's first post, or one that replaces the stored
  // digest. An entry that exists without a digest is never given one: it has had posts without a
  // token, so nobody can prove owning it, and it stays open to posts with or without one.
  std::string newDigest;
};

// What claiming a transfer code did.
enum class TransferOutcome {
  kMoved,       // the entry now belongs to the new device
  kNoSuchCode,  // unknown, used or expired
  kChanged,     // the new device's digest is no longer the one checked
};

// What is stored about one device, for moderation and a player's request for their data.
struct PlayerRecord {
  ScoreEntry entry;           // score -1 for a banned device that had no entry
  int64_t rank = 0;           // 0 while banned: a banned device is in no list and no rank
  int64_t reachedMicros = 0;  // when the entry first posted its current score
  bool hasTokenDigest = false;
  std::optional<int64_t> bannedMicros;  // when it was banned
};

// The database's size on disk and that of its write-ahead log; -1 where it cannot be read.
struct StorageSizes {
  int64_t databaseBytes = -1;
  int64_t logBytes = -1;
};

// TokenDigest of a banned device: no token is ever accepted for it.
inline constexpr std::string_view kBannedDigest = "banned";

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

  // Applies, in one transaction, each post whose expected digest still matches (a post for a
  // device that appears earlier in `posts` sees that earlier post). Returns per post whether it
  // was stored; a post whose digest changed meanwhile changes nothing. Scores are never negative
  // (std::invalid_argument). Post() above keeps every stored digest as it is.
  virtual std::vector<bool> PostGuarded(std::span<const GuardedPost> posts) = 0;
  // The token digest of a device, "" when it has none, kBannedDigest when it is banned. Posts
  // for a banned device are never stored (a guarded post for one reports false).
  virtual std::string TokenDigest(std::string_view idDevice) = 0;

  // Keeps a transfer code (by its hash) for `idDevice`, replacing the device's earlier codes, while
  // the device's digest is still `expectedDigest` (false, nothing kept, otherwise). Expired codes
  // of any device are dropped.
  virtual bool StoreTransferCode(std::string_view codeHash, std::string_view idDevice,
                                 std::string_view expectedDigest, int64_t expiresMicros) = 0;
  // In one transaction: finds the code, unused and unexpired at `nowMicros`; removes the new
  // device's own entry, which must still hold `expectedNewDigest` ("" for none); gives the code's
  // entry the new device id and `newDigest`; and drops every code of that entry.
  virtual TransferOutcome ClaimTransfer(std::string_view codeHash, std::string_view newDevice,
                                        std::string_view expectedNewDigest,
                                        std::string_view newDigest, int64_t nowMicros) = 0;

  // Entries with a score strictly above `score`: a player's rank is this + 1.
  virtual int64_t CountAbove(int32_t score) = 0;
  virtual int64_t CountPlayers() = 0;
  // Entries whose stored name is exactly `name`, best first.
  virtual std::vector<ScoreEntry> FindByName(std::string_view name, int32_t limit) = 0;
  // Entries whose name starts with `prefix` whatever the letter case (CaseFold of both), by
  // folded name and then best first: one range of an index, however many players there are.
  virtual std::vector<ScoreEntry> SearchByName(std::string_view prefix, int32_t limit) = 0;
  // As List, from the entry at `offset` (0: the first) of the range on. The count tables lead
  // to the tie group that holds it, so only entries of that group are stepped over, from
  // whichever end of it is nearer.
  virtual std::vector<ScoreEntry> ListFrom(const ScoreRange& range, int64_t offset,
                                           int32_t limit) = 0;
  // The `limit` entries of the range right after (or right before) the device's entry in the
  // best-first list, in best-first order; none when the device has no entry in the range. Reads
  // only the rows it gives, however deep the entry stands.
  virtual std::optional<std::vector<ScoreEntry>> ListNear(const ScoreRange& range,
                                                          std::string_view idDevice, bool after,
                                                          int32_t limit) = 0;
  // Entries in the range (the count tables; no entry is read).
  virtual int64_t CountIn(const ScoreRange& range) = 0;
  // Where the device's entry stands in the full best-first list (1: first); none without an
  // entry. Its rank, plus the entries of its tie group listed before it.
  virtual std::optional<int64_t> Position(std::string_view idDevice) = 0;

  // Moderation. Each is one transaction that keeps the counts, ranks and lists consistent.
  // Everything stored about a device, banned or not.
  virtual std::optional<PlayerRecord> Player(std::string_view idDevice) = 0;
  // False when the device has no entry.
  virtual bool Rename(std::string_view idDevice, const std::string& name) = 0;
  // Removes the entry (a banned device stays banned, without its entry). False when none.
  virtual bool Delete(std::string_view idDevice) = 0;
  // Takes the entry out of every list and rank and refuses the device's posts. False when it
  // is banned already.
  virtual bool Ban(std::string_view idDevice) = 0;
  // Puts a banned device's entry back. False when it is not banned.
  virtual bool Unban(std::string_view idDevice) = 0;

  virtual StorageSizes Sizes() = 0;

  // Reads a bounded sample of every table the requests use, through a new connection (so it sees
  // the database as a new request would, not a cached view). Throws StoreError with the reason.
  virtual void Check() = 0;
  // Commits a write that changes nothing (the schema version set to itself). Throws StoreError
  // with the reason when writes fail.
  virtual void CheckWrite() = 0;
  bool Healthy() {
    try {
      Check();
      return true;
    } catch (const StoreError&) {
      return false;
    }
  }
};

}  // namespace pp
