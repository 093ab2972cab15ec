/*
 * Keeps a ranked score board in SQL, on PostgreSQL or SQLite, through sessions taken from a pool.
 * Besides the entries themselves, two summary tables hold the number of entries per score and per
 * 64-wide score bucket, so ranks, totals and deep offsets come from short sums instead of counting
 * entries. Changes that add, remove or rescore an entry run in a write transaction, which gathers
 * the net effect in CountChanges and writes it to both summaries just before the commit. Banning
 * moves an entry to a table of its own, which takes it out of lists and ranks until the ban is
 * lifted. Board order is score descending, then `reached`, then device id, and paging relies on
 * the queries agreeing on it.
 */
#include "server/sql_score_store.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <map>
#include <stdexcept>

#include "server/name_fold.h"
#include "server/score_schema.h"

namespace pp {
namespace {

// RETURNING yields a row only when the insert took place. An empty result tells PostOne that an
// entry for the device already existed.
constexpr const char* kInsertNew =
    "INSERT INTO entries (device_id, name, score, weapon, avatar, reached, token_hash, name_fold)"
    " VALUES ($1, $2, $3, $4, $5, $6, $7, $8) ON CONFLICT (device_id) DO NOTHING RETURNING 1";
// PostgreSQL takes the row lock before the old values are read; SQLite's write transaction
// already excludes every other writer.
constexpr const char* kSelectForUpdatePg =
    "SELECT score, token_hash FROM entries WHERE device_id = $1 FOR UPDATE";
constexpr const char* kSelectForUpdateSqlite =
    "SELECT score, token_hash FROM entries WHERE device_id = $1";
// `reached` moves only when the score changes.
constexpr const char* kUpdate =
    "UPDATE entries SET name = $2, weapon = $3, avatar = $4, token_hash = $5, score = $6,"
    " reached = CASE WHEN score = $6 THEN reached ELSE $7 END, name_fold = $8"
    " WHERE device_id = $1";
constexpr const char* kSelectDigest = "SELECT token_hash FROM entries WHERE device_id = $1";
// The first entry at a score creates its row with n = $2, and later changes add their delta to it.
// Here excluded.n is the value the insert brought along.
constexpr const char* kBumpCount =
    "INSERT INTO score_counts (score, n) VALUES ($1, $2)"
    " ON CONFLICT (score) DO UPDATE SET n = score_counts.n + excluded.n";
// Removing rows that reach zero keeps empty tie groups out of FindGroup's walk and makes the group
// size in kTieGroupEnds NULL once a group is gone.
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
// The rank sum of kFind without the 1, for a score that need not be on the board. For 130 it adds
// the buckets above 2 and the score rows 131 to 191. For -1 the division truncates to bucket 0, so
// it adds the buckets above 0 and scores 0 to 63, which is the whole board; CountIn depends on
// that.
constexpr const char* kCountAbove =
    "SELECT (SELECT CAST(COALESCE(SUM(n), 0) AS BIGINT) FROM score_buckets"
    "        WHERE bucket > CAST($1 AS BIGINT) / 64)"
    " + (SELECT CAST(COALESCE(SUM(n), 0) AS BIGINT) FROM score_counts"
    "    WHERE score > CAST($1 AS BIGINT) AND score < (CAST($1 AS BIGINT) / 64 + 1) * 64)";
static_assert(kScoreBucketWidth == 64, "kFind and kCountAbove spell the bucket width out");
// Summing buckets reads up to 64 times fewer rows than summing scores and gives the same total, as
// CountChanges feeds both tables the same deltas.
constexpr const char* kCountPlayers =
    "SELECT CAST(COALESCE(SUM(n), 0) AS BIGINT) FROM score_buckets";
// The exact name among the entries of its folded name: one range of entries_fold.
constexpr const char* kFindByName =
    "SELECT device_id, name, score, weapon, avatar FROM entries WHERE name_fold = $2"
    " AND name = $1 ORDER BY score DESC, reached, device_id LIMIT $3";
// The prefix is a half-open range of folded names, so an index on name_fold can serve it. Results
// run alphabetically by folded name first, and by board order only among equal names.
constexpr const char* kSearchByName =
    "SELECT device_id, name, score, weapon, avatar FROM entries"
    " WHERE name_fold >= $1 AND name_fold < $2"
    " ORDER BY name_fold, score DESC, reached, device_id LIMIT $3";
// A piece of one tie group, counted from either end: the inner query steps over the group's
// entries in the index alone, and only the rows it keeps are read from the table.
constexpr const char* kGroupForward =
    "SELECT device_id, name, score, weapon, avatar FROM entries WHERE device_id IN"
    " (SELECT device_id FROM entries WHERE score = $1"
    "  ORDER BY reached, device_id LIMIT $2 OFFSET $3) ORDER BY reached, device_id";
// The inner query counts from the group's last entry and the outer one puts the kept rows back in
// board order. In a group of 10, LIMIT 3 OFFSET 2 picks the 6th to 8th entries and returns them in
// that order.
constexpr const char* kGroupBackward =
    "SELECT device_id, name, score, weapon, avatar FROM entries WHERE device_id IN"
    " (SELECT device_id FROM entries WHERE score = $1"
    "  ORDER BY reached DESC, device_id DESC LIMIT $2 OFFSET $3) ORDER BY reached, device_id";
// What follows a tie group in a range.
constexpr const char* kBelowGroup =
    "SELECT device_id, name, score, weapon, avatar FROM entries"
    " WHERE score >= $1 AND score < $2 ORDER BY score DESC, reached, device_id LIMIT $3";
// Next to an entry of a tie group, and the groups above one in a range (nearest first).
constexpr const char* kGroupAfter =
    "SELECT device_id, name, score, weapon, avatar FROM entries WHERE score = $1"
    " AND (reached, device_id) > ($2, $3) ORDER BY reached, device_id LIMIT $4";
// Both sort keys descend, so LIMIT keeps the entries closest to the given one. The rows arrive in
// reverse board order and ListNear turns them round.
constexpr const char* kGroupBefore =
    "SELECT device_id, name, score, weapon, avatar FROM entries WHERE score = $1"
    " AND (reached, device_id) < ($2, $3) ORDER BY reached DESC, device_id DESC LIMIT $4";
// This is board order exactly reversed, lowest higher score first, so its rows can directly follow
// those of kGroupBefore before ListNear reverses the whole.
constexpr const char* kAboveGroup =
    "SELECT device_id, name, score, weapon, avatar FROM entries"
    " WHERE score > $1 AND score < $2 ORDER BY score, reached DESC, device_id DESC LIMIT $3";
// Both bounds are inclusive here, unlike the half-open score range of kCountsDown. FindGroup
// therefore passes the bucket of high - 1.
constexpr const char* kBucketsDown =
    "SELECT bucket, n FROM score_buckets WHERE bucket >= $1 AND bucket <= $2 ORDER BY bucket DESC";
constexpr const char* kCountsDown =
    "SELECT score, n FROM score_counts WHERE score >= $1 AND score < $2 ORDER BY score DESC";
// The entries of a tie group before or after a place in it (row values, which both databases take
// as a range of entries_rank), and the group's first and last times.
constexpr const char* kTieGroupBefore =
    "SELECT COUNT(*) FROM entries WHERE score = $1 AND (reached, device_id) < ($2, $3)";
constexpr const char* kTieGroupAfter =
    "SELECT COUNT(*) FROM entries WHERE score = $1 AND (reached, device_id) > ($2, $3)";
// Three scalar subqueries give exactly one row even for a score nobody holds; the missing values
// are then NULL.
constexpr const char* kTieGroupEnds =
    "SELECT (SELECT reached FROM entries WHERE score = $1 ORDER BY reached LIMIT 1),"
    " (SELECT reached FROM entries WHERE score = $1 ORDER BY reached DESC LIMIT 1),"
    " (SELECT n FROM score_counts WHERE score = $1)";
constexpr const char* kPlaceOf = "SELECT score, reached FROM entries WHERE device_id = $1";
constexpr const char* kIsBanned = "SELECT 1 FROM banned WHERE device_id = $1";
constexpr const char* kEntryDetails =
    "SELECT reached, token_hash FROM entries WHERE device_id = $1";
constexpr const char* kBannedRow =
    "SELECT name, score, weapon, avatar, reached, token_hash, banned_at FROM banned"
    " WHERE device_id = $1";
// The folded name is written together with the name. If they drifted apart, FindByName and
// SearchByName would miss the entry.
constexpr const char* kRenameEntry =
    "UPDATE entries SET name = $2, name_fold = $3 WHERE device_id = $1 RETURNING 1";
// A score of -1 marks a ban that has no entry behind it. Such a row has nothing to rename, so it
// reports no match.
constexpr const char* kRenameBanned =
    "UPDATE banned SET name = $2 WHERE device_id = $1 AND score >= 0 RETURNING 1";
// The returned columns stand in the order kInsertBanned expects after the device id. Ban appends
// them as they are, so the two lists must change together.
constexpr const char* kDeleteEntry =
    "DELETE FROM entries WHERE device_id = $1"
    " RETURNING name, score, weapon, avatar, reached, token_hash";
// Wipes the kept entry but leaves the row, so the device stays banned. The score becomes -1, so a
// second call matches nothing and Unban will restore no entry.
constexpr const char* kForgetBannedEntry =
    "UPDATE banned SET name = '', score = -1, weapon = 0, avatar = 0, reached = 0,"
    " token_hash = '' WHERE device_id = $1 AND score >= 0 RETURNING 1";
constexpr const char* kInsertBanned =
    "INSERT INTO banned (device_id, name, score, weapon, avatar, reached, token_hash, banned_at)"
    " VALUES ($1, $2, $3, $4, $5, $6, $7, $8)";
// Same column order as kDeleteEntry; Unban builds the parameters of kRestoreEntry from it by
// position.
constexpr const char* kDeleteBanned =
    "DELETE FROM banned WHERE device_id = $1"
    " RETURNING name, score, weapon, avatar, reached, token_hash";
constexpr const char* kRestoreEntry =
    "INSERT INTO entries (device_id, name, score, weapon, avatar, reached, token_hash, name_fold)"
    " VALUES ($1, $2, $3, $4, $5, $6, $7, $8)";
constexpr const char* kBest =
    "SELECT device_id FROM entries ORDER BY score DESC, reached, device_id LIMIT 1";

// The posting session's page cache on SQLite, in KiB (negative: SQLite's unit for a size): enough
// for the pages a batch of posts touches in a database of a few million players.
constexpr const char* kPostingCache = "PRAGMA cache_size=-262144";

// Wall-clock time rather than a steady clock, because the values are stored and compared with
// times from earlier runs and other servers.
int64_t NowMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

// std::get throws std::bad_variant_access when the column is not an integer, for instance NULL,
// instead of yielding a made-up number.
int32_t AsInt32(const SqlValue& value) {
  return static_cast<int32_t>(std::get<int64_t>(value));
}

// Rows of device_id, name, score, weapon, avatar.
std::vector<ScoreEntry> ToEntries(const std::vector<SqlRow>& rows) {
  std::vector<ScoreEntry> entries;
  entries.reserve(rows.size());
  for (const SqlRow& row : rows) {
    entries.push_back({std::get<std::string>(row[0]), std::get<std::string>(row[1]),
                       AsInt32(row[2]), AsInt32(row[3]), AsInt32(row[4])});
  }
  return entries;
}

// Adds `delta` to one summary row. Only a decrease can bring a count to zero, so the cleanup
// statement is skipped for increases; it takes the key alone, hence the span of one parameter.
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
  // An ordered map is required: its ascending iteration is the lock order described above.
  std::map<int64_t, int64_t> counts;
  std::map<int64_t, int64_t> buckets;

  // Records one entry arriving at (+1) or leaving (-1) a score. Moving from 100 to 130 gives -1
  // and +1 on both scores and on buckets 1 and 2. Moving from 100 to 120 cancels out in bucket 1,
  // so that bucket row is left alone. Scores must not be negative, since division truncates
  // towards zero and would put -5 into bucket 0.
  void Add(int64_t score, int64_t delta) {
    counts[score] += delta;
    buckets[score / kScoreBucketWidth] += delta;
  }

  // Runs as the last step before the commit, so the summary rows, which many posts share, stay
  // locked as briefly as possible.
  void Apply(SqlSession& session) const {
    for (const auto& [score, delta] : counts) {
      if (delta) Bump(session, kBumpCount, kDropEmptyCount, score, delta);
    }
    for (const auto& [bucket, delta] : buckets) {
      if (delta) Bump(session, kBumpBucket, kDropEmptyBucket, bucket, delta);
    }
  }
};

// One post inside the write transaction. `guard` false: the stored digest is kept whatever it
// is; true: the post applies only while the stored digest equals post.expectedDigest.
bool PostOne(SqlSession& session, const GuardedPost& post, bool guard, int64_t now,
             CountChanges& changes) {
  const ScoreEntry& e = post.entry;
  const SqlValue id[] = {e.idDevice};
  const char* select =
      session.Dialect() == SqlDialect::kPostgres ? kSelectForUpdatePg : kSelectForUpdateSqlite;
  auto rows = session.Run(select, id);
  if (rows.empty()) {
    // The caller saw an entry with a digest, but there is none now, so its view is out of date and
    // nothing is written.
    if (guard && !post.expectedDigest.empty()) return false;
    // A banned device has no entry: the post is refused, and a retry reads kBannedDigest.
    if (!session.Run(kIsBanned, id).empty()) return false;
    const SqlValue params[] = {
        e.idDevice, e.name,         int64_t{e.score}, int64_t{e.weapon}, int64_t{e.indexAvatar},
        now,        post.newDigest, CaseFold(e.name)};
    if (!session.Run(kInsertNew, params).empty()) {
      changes.Add(e.score, +1);
      return true;
    }
    // Another server inserted it first (PostgreSQL waited for that commit): read it again.
    rows = session.Run(select, id);
  }
  // If the row disappeared again after the failed insert, at() throws and the whole batch is
  // rolled back.
  const int64_t old = std::get<int64_t>(rows.at(0).at(0));
  const std::string& digest = std::get<std::string>(rows.at(0).at(1));
  if (guard && digest != post.expectedDigest) return false;
  // A new digest replaces the stored one only when neither is empty. An entry without a digest
  // does not gain one by a post, and a post without a new digest leaves the stored one in place.
  const SqlValue params[] = {e.idDevice,
                             e.name,
                             int64_t{e.weapon},
                             int64_t{e.indexAvatar},
                             digest.empty() || post.newDigest.empty() ? digest : post.newDigest,
                             int64_t{e.score},
                             now,
                             CaseFold(e.name)};
  session.Run(kUpdate, params);
  // The posted score replaces the old one whether it is higher or lower. An equal score leaves the
  // counts as they are.
  if (old != e.score) {
    changes.Add(old, -1);
    changes.Add(e.score, +1);
  }
  return true;
}

}  // namespace

// The schema is brought up to date before any other method can run. The borrowed session lives
// until the end of that statement and then goes back.
SqlScoreStore::SqlScoreStore(SessionPool::Factory factory, bool postingSession)
    : pool_(std::move(factory)), postingSession_(postingSession) {
  MigrateScoreSchema(*pool_.Acquire());
}

// Posts without a digest check. An existing entry keeps its digest and a new one starts with an
// empty digest. The per-post results are dropped, so a refused post, such as one from a banned
// device, goes unreported.
void SqlScoreStore::Post(std::span<const ScoreEntry> entries) {
  std::vector<GuardedPost> posts;
  posts.reserve(entries.size());
  for (const ScoreEntry& entry : entries) posts.push_back({entry, {}, {}});
  Apply(posts, false);
}

// Result i tells whether posts[i] was stored. False means that the digest no longer matched or
// that the device is banned; the other posts of the batch still go through.
std::vector<bool> SqlScoreStore::PostGuarded(std::span<const GuardedPost> posts) {
  return Apply(posts, true);
}

// Writes the batch in one transaction: an exception undoes all of it, while a refused post only
// leaves its own flag false.
std::vector<bool> SqlScoreStore::Apply(std::span<const GuardedPost> posts, bool guard) {
  for (const GuardedPost& post : posts) {
    // Checked before any transaction starts, so one bad entry rejects the batch with nothing
    // written. A negative score would land in the wrong bucket and clash with -1, which marks a
    // ban without an entry.
    if (post.entry.score < 0) throw std::invalid_argument("scores are never negative");
  }
  // Entry rows are locked in device id order for the same reason as CountChanges; posts of one
  // device keep their order.
  std::vector<std::size_t> order(posts.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorts indices, not posts, so that results can go back to the caller's positions. Devices b, a,
  // b give the order 1, 0, 2; the stable sort keeps the two posts of b in sequence, so the later
  // one wins.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return posts[a].entry.idDevice < posts[b].entry.idDevice;
  });
  std::vector<bool> stored(posts.size(), false);
  const auto apply = [&](SqlSession& session) {
    session.BeginWrite();
    try {
      // One time serves the whole batch, so posts that reach the same score in it are ranked among
      // themselves by device id.
      const int64_t now = NowMicros();
      CountChanges changes;
      for (const std::size_t i : order) stored[i] = PostOne(session, posts[i], guard, now, changes);
      changes.Apply(session);
      session.Commit();
    } catch (...) {
      session.Rollback();
      throw;
    }
  };
  // Without a dedicated posting session each batch borrows one from the pool, and only the
  // database orders concurrent writers.
  if (!postingSession_) {
    apply(*pool_.Acquire());
    return stored;
  }
  // Held until the batch is done: the mutex guards posting_ itself and also lets only one batch at
  // a time use that session.
  std::lock_guard posting(postingMutex_);
  if (!posting_ || posting_->Broken()) {
    auto fresh = pool_.Fresh();
    if (fresh->Dialect() == SqlDialect::kSqlite) fresh->Run(kPostingCache, {});
    // Stored only after the setup statement succeeded. If that throws, posting_ is unchanged and
    // the next batch tries again.
    posting_ = std::move(fresh);
  }
  apply(*posting_);
  return stored;
}

// Returns the stored digest, kBannedDigest for a banned device, or an empty string for a device
// with neither row. An entry stored without a digest also gives an empty string, so empty does not
// prove that the device is unknown.
std::string SqlScoreStore::TokenDigest(std::string_view idDevice) {
  const SqlValue params[] = {std::string(idDevice)};
  auto session = pool_.Acquire();
  const auto rows = session->Run(kSelectDigest, params);
  if (!rows.empty()) return std::get<std::string>(rows[0][0]);
  return session->Run(kIsBanned, params).empty() ? std::string() : std::string(kBannedDigest);
}

// Runs `change` in a write transaction, then applies the counts it gathered and commits. Any
// normal return commits, even false or kNoSuchCode, so deletions made before such a return stay;
// only an exception rolls back. The callback must return a value, as the result is held across the
// commit.
template <typename Change>
auto SqlScoreStore::InWriteTransaction(Change&& change) {
  auto session = pool_.Acquire();
  session->BeginWrite();
  try {
    CountChanges changes;
    auto result = change(*session, changes);
    changes.Apply(*session);
    session->Commit();
    return result;
  } catch (...) {
    session->Rollback();
    throw;
  }
}

// Looks for an entry first and then for a ban. A banned player's record carries bannedMicros and
// no computed rank, and its score is -1 when there is no entry behind the ban.
std::optional<PlayerRecord> SqlScoreStore::Player(std::string_view idDevice) {
  const SqlValue params[] = {std::string(idDevice)};
  auto session = pool_.Acquire();
  const auto found = session->Run(kFind, params);
  if (!found.empty()) {
    const SqlRow& row = found[0];
    PlayerRecord record;
    record.entry = {std::string(idDevice), std::get<std::string>(row[0]), AsInt32(row[1]),
                    AsInt32(row[2]), AsInt32(row[3])};
    record.rank = std::get<int64_t>(row[4]);
    const auto details = session->Run(kEntryDetails, params);
    // The two reads are separate statements, so the entry may have been removed in between. The
    // record then keeps its defaults for these fields.
    if (!details.empty()) {
      record.reachedMicros = std::get<int64_t>(details[0][0]);
      record.hasTokenDigest = !std::get<std::string>(details[0][1]).empty();
    }
    return record;
  }
  const auto banned = session->Run(kBannedRow, params);
  if (banned.empty()) return std::nullopt;
  const SqlRow& row = banned[0];
  PlayerRecord record;
  record.entry = {std::string(idDevice), std::get<std::string>(row[0]), AsInt32(row[1]),
                  AsInt32(row[2]), AsInt32(row[3])};
  record.reachedMicros = std::get<int64_t>(row[4]);
  record.hasTokenDigest = !std::get<std::string>(row[5]).empty();
  record.bannedMicros = std::get<int64_t>(row[6]);
  return record;
}

bool SqlScoreStore::Rename(std::string_view idDevice, const std::string& name) {
  return InWriteTransaction([&](SqlSession& session, CountChanges&) {
    const SqlValue params[] = {std::string(idDevice), name, CaseFold(name)};
    // The banned table is tried only when no entry matched. Its statement uses just the id and the
    // name, so the folded name is left out of the span.
    return !session.Run(kRenameEntry, params).empty() ||
           !session.Run(kRenameBanned, {params, 2}).empty();
  });
}

// Removes a live entry, or wipes the one kept with a ban while the ban itself stays. The second
// case touches no counts, because Ban already took that score out. False means there was nothing
// to delete.
bool SqlScoreStore::Delete(std::string_view idDevice) {
  return InWriteTransaction([&](SqlSession& session, CountChanges& changes) {
    const SqlValue params[] = {std::string(idDevice)};
    const auto deleted = session.Run(kDeleteEntry, params);
    if (!deleted.empty()) {
      changes.Add(std::get<int64_t>(deleted[0][1]), -1);
      return true;
    }
    return !session.Run(kForgetBannedEntry, params).empty();
  });
}

// Moves the entry, if there is one, into the banned table with its score, time and digest, so
// Unban can put it back. A device that is already banned gives false and keeps its first ban time.
bool SqlScoreStore::Ban(std::string_view idDevice) {
  return InWriteTransaction([&](SqlSession& session, CountChanges& changes) {
    const SqlValue id[] = {std::string(idDevice)};
    if (!session.Run(kIsBanned, id).empty()) return false;
    const auto deleted = session.Run(kDeleteEntry, id);
    SqlRow row;
    // The row is filled strictly in the column order of kInsertBanned: id, six entry columns, ban
    // time.
    row.push_back(id[0]);
    if (deleted.empty()) {
      // Banned before it ever posted: no entry, score -1.
      row.emplace_back(std::string());
      row.emplace_back(int64_t{-1});
      // Weapon, avatar and reached, in that order.
      for (int zero = 0; zero < 3; ++zero) row.emplace_back(int64_t{0});
      row.emplace_back(std::string());
    } else {
      changes.Add(std::get<int64_t>(deleted[0][1]), -1);
      row.insert(row.end(), deleted[0].begin(), deleted[0].end());
    }
    row.emplace_back(NowMicros());
    session.Run(kInsertBanned, row);
    return true;
  });
}

// Lifts the ban and restores the kept entry with its old `reached`, so it regains its former place
// among equal scores. False means the device was not banned.
bool SqlScoreStore::Unban(std::string_view idDevice) {
  return InWriteTransaction([&](SqlSession& session, CountChanges& changes) {
    const SqlValue id[] = {std::string(idDevice)};
    const auto released = session.Run(kDeleteBanned, id);
    if (released.empty()) return false;
    SqlRow row = released[0];
    const int64_t score = std::get<int64_t>(row[1]);
    if (score < 0) return true;  // banned without an entry
    row.insert(row.begin(), id[0]);
    // Putting the id in front moved the columns by one: row[1] was the score above and is the name
    // here. The score therefore has to be read before the insert.
    row.emplace_back(CaseFold(std::get<std::string>(row[1])));
    session.Run(kRestoreEntry, row);
    changes.Add(score, +1);
    return true;
  });
}

// minScore is inclusive and maxScore exclusive. An open end becomes a bound no int32_t score can
// cross, so one statement covers all four cases.
std::vector<ScoreEntry> SqlScoreStore::List(const ScoreRange& range, int32_t limit) {
  const SqlValue params[] = {
      int64_t{range.minScore.value_or(std::numeric_limits<int32_t>::min())},
      range.maxScore ? int64_t{*range.maxScore} : std::numeric_limits<int64_t>::max(),
      int64_t{limit}};
  auto session = pool_.Acquire();
  return ToEntries(session->Run(kList, params));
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

int64_t SqlScoreStore::CountAbove(int32_t score) {
  const SqlValue params[] = {int64_t{score}};
  auto session = pool_.Acquire();
  return std::get<int64_t>(session->Run(kCountAbove, params).at(0).at(0));
}

int64_t SqlScoreStore::CountPlayers() {
  auto session = pool_.Acquire();
  return std::get<int64_t>(session->Run(kCountPlayers, {}).at(0).at(0));
}

// The folded name narrows the search to an index range, and the exact comparison then drops names
// that differ only in what folding removes.
std::vector<ScoreEntry> SqlScoreStore::FindByName(std::string_view name, int32_t limit) {
  const SqlValue params[] = {std::string(name), CaseFold(name), int64_t{limit}};
  auto session = pool_.Acquire();
  return ToEntries(session->Run(kFindByName, params));
}

std::vector<ScoreEntry> SqlScoreStore::SearchByName(std::string_view prefix, int32_t limit) {
  const std::string folded = CaseFold(prefix);
  // An empty prefix would match the start of every name, so it gives no results and does not reach
  // the database.
  if (folded.empty() || limit <= 0) return {};
  const SqlValue params[] = {folded, PrefixEnd(folded), int64_t{limit}};
  auto session = pool_.Acquire();
  return ToEntries(session->Run(kSearchByName, params));
}

namespace {

// Scores are never negative, so a range's open low end is 0.
int64_t LowOf(const ScoreRange& range) {
  return std::max<int64_t>(0, range.minScore.value_or(0));
}
// The exclusive upper end; an open range gets a value above any int32_t score.
int64_t HighOf(const ScoreRange& range) {
  return range.maxScore ? int64_t{*range.maxScore} : std::numeric_limits<int64_t>::max();
}

// The tie group that holds the entry at `offset` of [low, high): its score, its size and how
// many of its entries come before that one. None past the end of the range.
struct GroupAt {
  int64_t score = 0;
  int64_t size = 0;
  int64_t before = 0;
};

// Walks down the buckets, then the scores of one bucket, until the running count passes `offset`.
// With bucket 2 holding 3 entries, bucket 1 holding 2 at score 100 and 2 at score 90, offset 5
// skips bucket 2 (3), then score 100 (5), and stops at score 90 with size 2 and before 0.
std::optional<GroupAt> FindGroup(SqlSession& session, int64_t low, int64_t high, int64_t offset) {
  const int64_t width = kScoreBucketWidth;
  // `high` is exclusive, so its last bucket is that of high - 1: for 128 that is bucket 1, not 2.
  // The caller must make sure that low < high.
  const SqlValue bounds[] = {low / width, (high - 1) / width};
  int64_t skipped = 0;
  for (const SqlRow& bucket : session.Run(kBucketsDown, bounds)) {
    const int64_t b = std::get<int64_t>(bucket[0]);
    const int64_t from = std::max(low, b * width), to = std::min(high, (b + 1) * width);
    int64_t n = std::get<int64_t>(bucket[1]);
    // A bucket cut by the range also counts entries outside it, so its total cannot be used. With
    // low = 100, bucket 1 spans 64 to 127 but only 100 to 127 count, and the score rows are summed
    // instead.
    const bool whole = from == b * width && to == (b + 1) * width;
    if (whole && skipped + n <= offset) {
      skipped += n;
      continue;
    }
    // The bucket holds the entry, or only part of it lies in the range: its score rows tell.
    const SqlValue part[] = {from, to};
    for (const SqlRow& count : session.Run(kCountsDown, part)) {
      n = std::get<int64_t>(count[1]);
      if (skipped + n > offset) return GroupAt{std::get<int64_t>(count[0]), n, offset - skipped};
      skipped += n;
    }
  }
  return std::nullopt;
}

}  // namespace

// Finds the tie group at `offset` from the summary tables, reads the needed piece of it, and fills
// up from the lower scores. Deep pages thus avoid stepping over all the entries above them. An
// offset past the end gives an empty list.
std::vector<ScoreEntry> SqlScoreStore::ListFrom(const ScoreRange& range, int64_t offset,
                                                int32_t limit) {
  if (offset <= 0) return List(range, limit);
  const int64_t low = LowOf(range), high = HighOf(range);
  if (limit <= 0 || high <= low) return {};
  auto session = pool_.Acquire();
  const auto group = FindGroup(*session, low, high, offset);
  if (!group) return {};
  const int64_t take = std::min<int64_t>(limit, group->size - group->before);
  // Entries of the group left behind the page. With size 1000, before 900 and limit 50, take is 50
  // and after is 50, so reading from the back skips 50 index entries instead of 900.
  const int64_t after = group->size - group->before - take;
  std::vector<ScoreEntry> rows;
  if (group->before <= after) {
    const SqlValue params[] = {group->score, take, group->before};
    rows = ToEntries(session->Run(kGroupForward, params));
  } else {
    const SqlValue params[] = {group->score, take, after};
    rows = ToEntries(session->Run(kGroupBackward, params));
  }
  // The group ended before the page was full. The next query starts strictly below its score, so
  // no row appears twice.
  if (const int64_t rest = limit - static_cast<int64_t>(rows.size()); rest > 0) {
    const SqlValue params[] = {low, group->score, rest};
    for (ScoreEntry& e : ToEntries(session->Run(kBelowGroup, params))) rows.push_back(std::move(e));
  }
  return rows;
}

// Lists the neighbours directly after or before an entry, without the entry itself. No value means
// that the device has no entry or lies outside the range; an empty list means that it has no
// neighbours on that side.
std::optional<std::vector<ScoreEntry>> SqlScoreStore::ListNear(const ScoreRange& range,
                                                               std::string_view idDevice,
                                                               bool after, int32_t limit) {
  const int64_t low = LowOf(range), high = HighOf(range);
  const SqlValue id[] = {std::string(idDevice)};
  auto session = pool_.Acquire();
  const auto place = session->Run(kPlaceOf, id);
  if (place.empty()) return std::nullopt;
  const int64_t score = std::get<int64_t>(place[0][0]);
  if (score < low || score >= high) return std::nullopt;
  if (limit <= 0) return std::vector<ScoreEntry>{};
  // The place is given as score, reached and device id, the full sort key, so entries with the
  // same score and time are neither skipped nor repeated.
  const SqlValue near[] = {score, place[0][1], id[0], int64_t{limit}};
  std::vector<ScoreEntry> rows = ToEntries(session->Run(after ? kGroupAfter : kGroupBefore, near));
  if (const int64_t rest = limit - static_cast<int64_t>(rows.size()); rest > 0) {
    const SqlValue below[] = {low, score, rest};
    const SqlValue above[] = {score, high, rest};
    for (ScoreEntry& e :
         ToEntries(after ? session->Run(kBelowGroup, below) : session->Run(kAboveGroup, above))) {
      rows.push_back(std::move(e));
    }
  }
  // Rows before the entry were read nearest first.
  if (!after) std::reverse(rows.begin(), rows.end());
  return rows;
}

int64_t SqlScoreStore::CountIn(const ScoreRange& range) {
  const int64_t low = LowOf(range), high = HighOf(range);
  if (high <= low) return 0;
  // Entries at or above a score are those strictly above the score before it.
  const int64_t atOrAboveLow = CountAbove(static_cast<int32_t>(low - 1));
  const int64_t atOrAboveHigh =
      range.maxScore ? CountAbove(static_cast<int32_t>(high - 1)) : int64_t{0};
  return atOrAboveLow - atOrAboveHigh;
}

// Tied entries share one rank, so the unique position is that rank plus the number of entries
// ahead in the tie group. Without a tie, position and rank are equal.
std::optional<int64_t> SqlScoreStore::Position(std::string_view idDevice) {
  const SqlValue params[] = {std::string(idDevice)};
  auto session = pool_.Acquire();
  const auto found = session->Run(kFind, params);
  if (found.empty()) return std::nullopt;
  const int64_t rank = std::get<int64_t>(found[0][4]);
  const auto place = session->Run(kPlaceOf, params);
  if (place.empty()) return std::nullopt;
  const SqlValue score = place[0][0], reached = place[0][1];
  const SqlValue group[] = {score};
  const SqlRow ends = session->Run(kTieGroupEnds, group).at(0);
  const SqlValue me[] = {score, reached, params[0]};
  // Counted from the end of the group nearer in time, which is most often nearer in entries. A
  // group that a concurrent post emptied meanwhile has no ends (NULL): counted from its start.
  const int64_t at = std::get<int64_t>(reached);
  const int64_t* first = std::get_if<int64_t>(&ends[0]);
  const int64_t* last = std::get_if<int64_t>(&ends[1]);
  const int64_t* size = std::get_if<int64_t>(&ends[2]);
  if (first && last && size && at - *first > *last - at) {
    const int64_t after = std::get<int64_t>(session->Run(kTieGroupAfter, me).at(0).at(0));
    // Position counted from the back: rank 11, size 5 and one entry after give 11 + 5 - 1 - 1 =
    // 14. Size and after come from separate reads, so concurrent posts may make the difference
    // negative; the clamp keeps the result from falling below the rank.
    return rank + std::max<int64_t>(0, *size - 1 - after);
  }
  return rank + std::get<int64_t>(session->Run(kTieGroupBefore, me).at(0).at(0));
}

// Stores a transfer code for the entry if its digest is still the expected one. The entry row
// stays locked on PostgreSQL until the commit, so the digest cannot change in between.
bool SqlScoreStore::StoreTransferCode(std::string_view codeHash, std::string_view idDevice,
                                      std::string_view expectedDigest, int64_t expiresMicros) {
  return InWriteTransaction([&](SqlSession& session, CountChanges&) {
    const SqlValue id[] = {std::string(idDevice)};
    const char* select =
        session.Dialect() == SqlDialect::kPostgres ? kSelectForUpdatePg : kSelectForUpdateSqlite;
    const auto rows = session.Run(select, id);
    if (rows.empty() || std::get<std::string>(rows[0][1]) != expectedDigest) return false;
    const SqlValue now[] = {NowMicros()};
    session.Run("DELETE FROM transfer_codes WHERE expires <= $1", now);
    // A device has at most one code: a new one replaces the earlier one.
    session.Run("DELETE FROM transfer_codes WHERE device_id = $1", id);
    const SqlValue code[] = {std::string(codeHash), std::string(idDevice), expiresMicros};
    session.Run("INSERT INTO transfer_codes (code_hash, device_id, expires) VALUES ($1, $2, $3)",
                code);
    return true;
  });
}

// Moves the entry behind a code to another device, giving it a new digest and replacing that
// device's own entry. On PostgreSQL the code row is locked first, so a second claim of the same
// code waits for this one to finish.
TransferOutcome SqlScoreStore::ClaimTransfer(std::string_view codeHash, std::string_view newDevice,
                                             std::string_view expectedNewDigest,
                                             std::string_view newDigest, int64_t nowMicros) {
  return InWriteTransaction([&](SqlSession& session, CountChanges& changes) {
    const bool pg = session.Dialect() == SqlDialect::kPostgres;
    const SqlValue code[] = {std::string(codeHash)};
    const auto found = session.Run(
        pg ? "SELECT device_id, expires FROM transfer_codes WHERE code_hash = $1 FOR UPDATE"
           : "SELECT device_id, expires FROM transfer_codes WHERE code_hash = $1",
        code);
    if (found.empty()) return TransferOutcome::kNoSuchCode;
    const std::string oldDevice = std::get<std::string>(found[0][0]);
    // A code is already expired at its exact expiry time, matching the cleanup in
    // StoreTransferCode. A claim by the device that owns the entry also uses the code up; the
    // deletion is committed although the outcome is kNoSuchCode.
    if (std::get<int64_t>(found[0][1]) <= nowMicros || oldDevice == newDevice) {
      session.Run("DELETE FROM transfer_codes WHERE code_hash = $1", code);
      return TransferOutcome::kNoSuchCode;
    }
    const char* select = pg ? kSelectForUpdatePg : kSelectForUpdateSqlite;
    const SqlValue oldId[] = {oldDevice};
    // The entry was deleted, banned or moved since the code was made, so its codes are of no more
    // use.
    if (session.Run(select, oldId).empty()) {
      session.Run("DELETE FROM transfer_codes WHERE device_id = $1", oldId);
      return TransferOutcome::kNoSuchCode;
    }
    const SqlValue newId[] = {std::string(newDevice)};
    const auto own = session.Run(select, newId);
    const std::string ownDigest = own.empty() ? "" : std::get<std::string>(own[0][1]);
    // A device without an entry counts as having an empty digest. On a mismatch nothing has been
    // changed yet and the code remains, so the claim can be repeated with the current digest.
    if (ownDigest != expectedNewDigest) return TransferOutcome::kChanged;
    if (!own.empty()) {
      // The device id is unique in entries, so the device's own entry must go before the move can
      // take its id. Only this score leaves the counts; the moved entry keeps its score and needs
      // no change there.
      session.Run("DELETE FROM entries WHERE device_id = $1", newId);
      changes.Add(std::get<int64_t>(own[0][0]), -1);
    }
    const SqlValue move[] = {oldDevice, std::string(newDevice), std::string(newDigest)};
    session.Run("UPDATE entries SET device_id = $2, token_hash = $3 WHERE device_id = $1", move);
    session.Run("DELETE FROM transfer_codes WHERE device_id = $1", oldId);
    return TransferOutcome::kMoved;
  });
}

// Tests that the database accepts writes by committing an update that changes no value. A failure
// reaches the caller as an exception.
void SqlScoreStore::CheckWrite() {
  InWriteTransaction([](SqlSession& session, CountChanges&) {
    // The callback returns true only because InWriteTransaction needs a result to hold.
    session.Run("UPDATE schema_version SET version = version", {});
    return true;
  });
}

StorageSizes SqlScoreStore::Sizes() {
  StorageSizes sizes;
  auto session = pool_.Acquire();
  if (session->Dialect() == SqlDialect::kPostgres) {
    sizes.databaseBytes = std::get<int64_t>(
        session->Run("SELECT CAST(pg_database_size(current_database()) AS BIGINT)", {})
            .at(0)
            .at(0));
    try {
      // Needs the pg_monitor role (or superuser); without it the size stays unknown.
      sizes.logBytes = std::get<int64_t>(
          session->Run("SELECT CAST(COALESCE(SUM(size), 0) AS BIGINT) FROM pg_ls_waldir()", {})
              .at(0)
              .at(0));
    } catch (const StoreError&) {
    }
    return sizes;
  }
  const auto files = session->Run("SELECT file FROM pragma_database_list WHERE name = 'main'", {});
  if (files.empty()) return sizes;
  const std::string path = std::get<std::string>(files[0][0]);
  std::error_code error;
  // The error_code overload does not throw, so a database without a readable file simply leaves
  // its size unset.
  if (const auto bytes = std::filesystem::file_size(path, error); !error) {
    sizes.databaseBytes = static_cast<int64_t>(bytes);
  }
  const auto log = std::filesystem::file_size(path + "-wal", error);
  // A write-ahead log that is absent is reported as 0 bytes, not as unknown.
  sizes.logBytes = error ? 0 : static_cast<int64_t>(log);
  return sizes;
}

// Opens a new session instead of borrowing one, so that connecting is tested too. It then reads
// the schema version, the summaries and the top entry, and looks that entry up again by id. An
// empty board passes; failures are reported by exception.
void SqlScoreStore::Check() {
  const auto session = pool_.Fresh();
  session->Run("SELECT version FROM schema_version", {});
  session->Run(kCountPlayers, {});
  const auto best = session->Run(kBest, {});
  if (best.empty()) return;
  const SqlValue params[] = {best[0][0]};
  if (session->Run(kFind, params).empty()) throw StoreError("the best entry cannot be read back");
}

}  // namespace pp
