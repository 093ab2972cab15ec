// One contract, run against every storage backend.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <thread>

#include "pg_cluster.h"
#include "server/pg_session.h"
#include "server/store_factory.h"
#include "support/temp_dir.h"

namespace pp {
namespace {

using test::PgCluster;
using test::TempDir;

// Runs the same tests against a score store on SQLite and on PostgreSQL, with the backend's name
// as the test parameter. The fixture turns that name into a database spec, opens the store on it,
// and lets a test post through the store and look behind it with a plain SQL session on the same
// database. Expected ranks come from a model, a map from device to score that the test updates
// beside its posts and then compares with the store by a plain count. SetUp has to fill the spec
// before Open or RawSession can use it.
ScoreEntry Entry(std::string id, int32_t score, std::string name = "P") {
  return {std::move(id), std::move(name), score, 1, 2};
}

std::vector<std::string> Ids(const std::vector<ScoreEntry>& entries) {
  std::vector<std::string> ids;
  for (const auto& e : entries) ids.push_back(e.idDevice);
  return ids;
}

class ScoreStoreTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "postgresql") {
      const auto uri = PgCluster::FreshDatabase();
      // A skip returns from SetUp at once with store_ still null; GoogleTest then leaves out the
      // test body, so nothing dereferences it.
      if (!uri) GTEST_SKIP() << PgCluster::SkipReason();
      spec_ = *uri;
    } else {
      spec_ = "sqlite:" + (dir_ / "scores.db").string();
    }
    store_ = Open();
  }

  std::unique_ptr<ScoreStore> Open() {
    return OpenScoreStore(spec_, dir_.path().string(), SqliteSync::kNormal);
  }

  // A second connection to the store's database, for reading or changing its tables directly. The
  // SQLite path is spec_ without its seven-character "sqlite:" prefix, and the session gets a
  // mutex of its own, so no lock in this process orders it against the store.
  std::unique_ptr<SqlSession> RawSession() {
    if (GetParam() == "postgresql") return std::make_unique<PgSession>(spec_);
    return std::make_unique<SqliteSession>(spec_.substr(7), SqliteSync::kNormal,
                                           std::make_shared<std::mutex>());
  }

  void Post(const ScoreEntry& entry) { store_->Post({&entry, 1}); }

  // Every stored entry's rank must be 1 + the number of entries with a higher score, and the full
  // list must be ordered best first.
  void ExpectRanksMatch(const std::map<std::string, int32_t>& model) {
    // The limit lies far above what these tests store, so this is the whole list.
    const auto all = store_->List({}, 100000);
    ASSERT_EQ(all.size(), model.size());
    for (size_t i = 1; i < all.size(); ++i) EXPECT_GE(all[i - 1].score, all[i].score);
    for (const auto& [id, score] : model) {
      int64_t better = 0;
      // The comparison adds 0 or 1. With scores 900, 500, 500 and 70, both 500s count one better
      // entry and get rank 2, and 70 counts three and gets rank 4.
      for (const auto& [other, otherScore] : model) better += otherScore > score;
      const auto found = store_->Find(id);
      ASSERT_TRUE(found) << id;
      EXPECT_EQ(found->entry.score, score) << id;
      EXPECT_EQ(found->rank, better + 1) << id;
    }
  }

  // Members are destroyed in reverse order, so the store goes before the directory that holds its
  // SQLite file.
  TempDir dir_;
  std::string spec_;
  std::unique_ptr<ScoreStore> store_;
};

TEST_P(ScoreStoreTest, PostCreatesThenReplacesTheEntryOfADevice) {
  EXPECT_FALSE(store_->Find("abc"));
  EXPECT_TRUE(store_->List({}, 10).empty());
  Post({"abc", "Ann", 120, 3, 0});
  // The score drops from 120 to 7 and must be stored all the same: a post replaces, it does not
  // keep the best. The name mixes a two-byte and a four-byte UTF-8 character, and -1 is a valid
  // avatar index.
  Post({"abc", "J\xC3\xBCrgen \xF0\x9F\x8D\x89", 7, 4, -1});
  const auto found = store_->Find("abc");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->entry.name, "J\xC3\xBCrgen \xF0\x9F\x8D\x89");
  EXPECT_EQ(found->entry.score, 7);
  EXPECT_EQ(found->entry.weapon, 4);
  EXPECT_EQ(found->entry.indexAvatar, -1);
  EXPECT_EQ(found->rank, 1);
  EXPECT_EQ(store_->List({}, 10).size(), 1u);
  EXPECT_THROW(Post(Entry("neg", -1)), std::invalid_argument);
  EXPECT_FALSE(store_->Find("neg"));
  EXPECT_TRUE(store_->Healthy());
}

TEST_P(ScoreStoreTest, RanksFollowScoresThroughRandomMovesUpAndDown) {
  std::mt19937 random(7);
  std::map<std::string, int32_t> model;
  for (int round = 0; round < 400; ++round) {
    const std::string id = std::string("d").append(std::to_string(random() % 60));
    // Few distinct scores (many ties), spread over several rank buckets.
    const int32_t score = static_cast<int32_t>(random() % 12) * 37;
    Post(Entry(id, score));
    model[id] = score;
  }
  // One call with ids d0 to d87 in steps of three: those up to d57 may exist already, d60 and
  // above are new, so replacing and creating can meet in one batch.
  std::vector<ScoreEntry> batch;
  for (int i = 0; i < 30; ++i) {
    batch.push_back(Entry(std::string("d").append(std::to_string(i * 3)), 20 + i % 4));
    model[batch.back().idDevice] = batch.back().score;
  }
  store_->Post(batch);
  ExpectRanksMatch(model);
}

TEST_P(ScoreStoreTest, TiesShareARankAndListInTheOrderTheyReachedTheScore) {
  for (const char* id : {"c", "a", "b"}) Post(Entry(id, 50));
  Post(Entry("top", 60));
  Post(Entry("c", 50, "renamed"));  // same score: keeps its place
  EXPECT_EQ(Ids(store_->List({}, 10)), (std::vector<std::string>{"top", "c", "a", "b"}));
  // Leaving 50 and coming back gives c a new reaching time, which puts it behind b; the rank of 2
  // is unaffected, as only top is higher.
  Post(Entry("c", 51));
  Post(Entry("c", 50));  // reached 50 again, now last
  EXPECT_EQ(Ids(store_->List({}, 10)), (std::vector<std::string>{"top", "a", "b", "c"}));
  for (const char* id : {"a", "b", "c"}) EXPECT_EQ(store_->Find(id)->rank, 2) << id;
  EXPECT_EQ(store_->Find("top")->rank, 1);
}

TEST_P(ScoreStoreTest, RangesIncludeTheLowBoundAndExcludeTheHighOne) {
  for (const int32_t score : {0, 99, 100, 499, 500, 999, 1000, 5000}) {
    Post(Entry(std::string("s").append(std::to_string(score)), score));
  }
  const auto scores = [&](ScoreRange range, int32_t limit) {
    std::vector<int32_t> out;
    for (const auto& e : store_->List(range, limit)) out.push_back(e.score);
    return out;
  };
  EXPECT_EQ(scores({1000, std::nullopt}, 30), (std::vector<int32_t>{5000, 1000}));
  EXPECT_EQ(scores({500, 1000}, 30), (std::vector<int32_t>{999, 500}));
  EXPECT_EQ(scores({100, 500}, 30), (std::vector<int32_t>{499, 100}));
  EXPECT_EQ(scores({0, 100}, 30), (std::vector<int32_t>{99, 0}));
  EXPECT_EQ(scores({std::nullopt, std::nullopt}, 3), (std::vector<int32_t>{5000, 1000, 999}));
  EXPECT_EQ(scores({std::nullopt, 100}, 30), (std::vector<int32_t>{99, 0}));
  EXPECT_TRUE(scores({600, 700}, 30).empty());
}

TEST_P(ScoreStoreTest, ConcurrentPostsKeepRanksConsistent) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([this, t] {
      std::mt19937 random(t);
      for (int i = 0; i < 120; ++i) {
        const auto score = static_cast<int32_t>(random() % 8) * 50;
        Post(Entry(std::string("d").append(std::to_string(random() % 40)), score));
      }
    });
  }
  for (auto& thread : threads) thread.join();
  std::map<std::string, int32_t> model;
  // Which post of a device came last depends on the interleaving, so the model is read back from
  // the store. The test is then that ranks agree with the entries, not what the scores are.
  for (const auto& e : store_->List({}, 1000)) model[e.idDevice] = e.score;
  ExpectRanksMatch(model);
}

TEST_P(ScoreStoreTest, ReopeningKeepsEntriesAndANewerSchemaIsRefused) {
  Post(Entry("abc", 9));
  store_.reset();
  store_ = Open();
  ASSERT_TRUE(store_->Find("abc"));
  EXPECT_EQ(store_->Find("abc")->entry.score, 9);
  store_.reset();
  // Version 99 plays a schema newer than this code knows; the refusal has to come from Open
  // itself, before the store can be used.
  RawSession()->Run("UPDATE schema_version SET version = 99", {});
  EXPECT_THROW(Open(), StoreError);
}

TEST_P(ScoreStoreTest, GuardedPostsApplyOnlyWhileTheDigestIsTheOneChecked) {
  // Takes the batch by value so a test can write it as a braced list. A post is an entry, the
  // digest it expects to find stored, and the digest to store; the result has one flag a post, in
  // batch order.
  const auto posts = [&](std::vector<GuardedPost> batch) { return store_->PostGuarded(batch); };
  // New device: stored with its first digest; a guard that expects a digest finds none.
  EXPECT_EQ(posts({{Entry("a", 5), "", "D1"}, {Entry("b", 5), "D9", ""}}),
            (std::vector<bool>{true, false}));
  EXPECT_EQ(store_->TokenDigest("a"), "D1");
  EXPECT_EQ(store_->TokenDigest("b"), "");
  EXPECT_FALSE(store_->Find("b"));
  // Later posts of one batch see the earlier ones: the second first-post of "c" lost the race.
  EXPECT_EQ(posts({{Entry("c", 1), "", "C1"},
                   {Entry("c", 2), "", "C2"},
                   {Entry("a", 7), "D1", ""},
                   {Entry("a", 8), "", ""}}),
            (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(store_->TokenDigest("c"), "C1");
  EXPECT_EQ(store_->Find("c")->entry.score, 1);
  EXPECT_EQ(store_->Find("a")->entry.score, 7);
  EXPECT_EQ(store_->TokenDigest("a"), "D1") << "a post without a new digest keeps the stored one";
  // A stored digest can be replaced under its guard; an entry without one is never bound.
  EXPECT_EQ(
      posts({{Entry("c", 3), "C1", "C3"}, {Entry("b", 4), "", ""}, {Entry("b", 6), "", "B1"}}),
      (std::vector<bool>{true, true, true}));
  EXPECT_EQ(store_->TokenDigest("c"), "C3");
  EXPECT_EQ(store_->TokenDigest("b"), "");
  EXPECT_EQ(store_->Find("b")->entry.score, 6);
  // The unguarded post of seeding and tools keeps the digest too.
  Post(Entry("a", 9));
  EXPECT_EQ(store_->TokenDigest("a"), "D1");
  EXPECT_EQ(store_->Find("a")->rank, 1);
  // The stored scores are now a 9, b 6 and c 3. The count is strict, so above 3 finds two and
  // above 9 finds none.
  EXPECT_EQ(store_->CountAbove(3), 2);
  EXPECT_EQ(store_->CountAbove(0), 3);
  EXPECT_EQ(store_->CountAbove(9), 0);
  EXPECT_EQ(store_->CountPlayers(), 3);
}

TEST_P(ScoreStoreTest, FindsEntriesByTheirExactName) {
  for (const auto& [id, score] : std::vector<std::pair<std::string, int32_t>>{
           {"x1", 3}, {"x2", 90}, {"x3", 90}, {"y1", 50}}) {
    // Anne begins with Ann but must not match it, and x2 and x3 tie at 90, so the order between
    // them is that of posting.
    Post(Entry(id, score, id[0] == 'x' ? "Ann" : "Anne"));
  }
  EXPECT_EQ(Ids(store_->FindByName("Ann", 10)), (std::vector<std::string>{"x2", "x3", "x1"}));
  EXPECT_EQ(Ids(store_->FindByName("Ann", 1)), (std::vector<std::string>{"x2"}));
  EXPECT_TRUE(store_->FindByName("ann", 10).empty());
}

TEST_P(ScoreStoreTest, AVersion1DatabaseIsMigratedWithoutLoss) {
  // The store is closed before its tables are dropped under it, and the raw session before the
  // store opens again below.
  store_.reset();
  auto session = RawSession();
  // Rebuilds the version 1 tables by hand. The schema_version table itself stays and only its row
  // changes, which is what makes the next Open migrate. The counts must fit the entries: 70 / 64
  // is bucket 1 and 700 / 64 is bucket 10, one entry each.
  for (const char* sql :
       {"DROP TABLE IF EXISTS entries", "DROP TABLE IF EXISTS score_counts",
        "DROP TABLE IF EXISTS score_buckets", "DROP TABLE IF EXISTS transfer_codes",
        "DROP TABLE IF EXISTS banned", "DELETE FROM schema_version",
        "INSERT INTO schema_version (version) VALUES (1)",
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one statement over three lines
        "CREATE TABLE entries (device_id TEXT PRIMARY KEY, name TEXT NOT NULL,"
        " score BIGINT NOT NULL, weapon BIGINT NOT NULL, avatar BIGINT NOT NULL,"
        " reached BIGINT NOT NULL)",
        "CREATE INDEX entries_rank ON entries (score DESC, reached, device_id)",
        "CREATE TABLE score_counts (score BIGINT PRIMARY KEY, n BIGINT NOT NULL)",
        "CREATE TABLE score_buckets (bucket BIGINT PRIMARY KEY, n BIGINT NOT NULL)",
        "INSERT INTO entries VALUES ('old', 'Olga', 70, 3, 4, 1)",
        "INSERT INTO entries VALUES ('top', 'Tom', 700, 1, 0, 2)",
        "INSERT INTO score_counts VALUES (70, 1), (700, 1)",
        "INSERT INTO score_buckets VALUES (1, 1), (10, 1)"}) {
    session->Run(sql, {});
  }
  session.reset();
  store_ = Open();
  const auto old = store_->Find("old");
  ASSERT_TRUE(old);
  EXPECT_EQ(old->entry.name, "Olga");
  EXPECT_EQ(old->entry.weapon, 3);
  EXPECT_EQ(old->entry.indexAvatar, 4);
  EXPECT_EQ(old->rank, 2);
  EXPECT_EQ(store_->TokenDigest("old"), "");
  // Its posts came without a token: a first token does not bind it.
  EXPECT_EQ(store_->PostGuarded(std::vector<GuardedPost>{{Entry("old", 71), "", "T"}}),
            std::vector<bool>{true});
  EXPECT_EQ(store_->TokenDigest("old"), "");
  EXPECT_EQ(store_->Find("old")->entry.score, 71);
  EXPECT_EQ(Ids(store_->FindByName("Tom", 5)), std::vector<std::string>{"top"});
  // Names stored before the search by prefix are folded by the migration.
  EXPECT_EQ(Ids(store_->SearchByName("tO", 5)), std::vector<std::string>{"top"});
  EXPECT_NO_THROW(store_->Check());
}

TEST_P(ScoreStoreTest, SearchByNameMatchesFoldedPrefixesThroughRenamesAndBans) {
  const std::vector<std::pair<std::string, std::string>> players = {
      {"p1", "Ann"},         {"p2", "ANNA"},       {"p3", "anne"},           {"p4", "Bob"},
      {"p5", "\xC3\x81nna"}, {"p6", "Zo\xC3\xAB"}, {"p7", "ZO\xC3\x8B Two"}, {"p8", "Hanna"}};
  // Scores run from 10 for p1 to 17 for p8. They decide only between equal folded names: p9 with
  // 12 comes before p1 with 10, both "ann", while p2 comes before p3 by name although it scores
  // less.
  int32_t score = 10;
  for (const auto& [id, name] : players) Post(Entry(id, score++, name));
  Post(Entry("p9", 12, "ann"));  // ties p3's score; p3 reached it first
  struct Case {
    std::string prefix;
    std::vector<std::string> ids;  // by folded name, then best first
  };
  const std::vector<Case> cases = {
      {"ann", {"p9", "p1", "p2", "p3"}},
      {"ANNE", {"p3"}},
      {"\xC3\xA1", {"p5"}},           // á: its own letter, not an "a"
      {"zo\xC3\xAB", {"p6", "p7"}},   // ë and Ë fold alike
      {"zoe\xCC\x88", {"p6", "p7"}},  // e + combining diaeresis composes to ë
      {"nna", {}},                    // prefixes only
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Ids(store_->SearchByName(c.prefix, 10)), c.ids) << c.prefix;
  EXPECT_EQ(Ids(store_->SearchByName("ann", 2)), (std::vector<std::string>{"p9", "p1"}));

  ASSERT_TRUE(store_->Rename("p4", "Annika"));
  EXPECT_EQ(Ids(store_->SearchByName("anni", 10)), std::vector<std::string>{"p4"});
  EXPECT_TRUE(store_->SearchByName("bob", 10).empty());
  // Anna disappears with the ban and returns with the unban, so the search has to leave out banned
  // devices without losing their names.
  ASSERT_TRUE(store_->Ban("p2"));
  EXPECT_EQ(Ids(store_->SearchByName("anna", 10)), std::vector<std::string>{});
  ASSERT_TRUE(store_->Unban("p2"));
  EXPECT_EQ(Ids(store_->SearchByName("anna", 10)), std::vector<std::string>{"p2"});
  Post(Entry("p2", 99, "Other"));
  EXPECT_TRUE(store_->SearchByName("anna", 10).empty());
  ASSERT_TRUE(store_->Delete("p6"));
  EXPECT_EQ(Ids(store_->SearchByName("zo", 10)), std::vector<std::string>{"p7"});
}

// Pages of a range, found through the count tables or next to an entry, must be the same slices
// of the full list, whether they start at a group's first entry, inside a large tie group
// (stepped over from either end), across bucket boundaries, or past the end.
TEST_P(ScoreStoreTest, ListFromGivesTheSliceOfTheFullListAtEveryOffset) {
  std::vector<ScoreEntry> batch;
  std::mt19937 random(7);
  char id[16];
  for (int i = 0; i < 400; ++i) {
    std::snprintf(id, sizeof id, "d%03d", i);
    // Large groups at 0, 63, 64 and 100; a spread elsewhere up to 1200.
    const int32_t groups[] = {0, 63, 64, 100};
    // Odd numbers go to one of four scores, about 50 entries each, more than a page of 30. 63 and
    // 64 are neighbours in score but lie in buckets 0 and 1.
    const int32_t score = i % 2 ? groups[random() % 4] : static_cast<int32_t>(random() % 1200);
    batch.push_back(Entry(id, score));
  }
  // Several transactions, so tie groups hold several reaching times.
  for (size_t at = 0; at < batch.size(); at += 37) {
    store_->Post({batch.data() + at, std::min<size_t>(37, batch.size() - at)});
  }
  // Some bounds fall on the bucket edge at 64, others inside a bucket. The range from 2000 lies
  // above the stored scores and {50, 50} is empty because the high bound is excluded, so both must
  // give empty pages and a count of 0.
  const std::vector<ScoreRange> ranges = {
      {},       {0, 100}, {100, 500}, {500, 1000},          {1000, std::nullopt},
      {63, 65}, {64, 65}, {1, 63},    {2000, std::nullopt}, {50, 50}};
  const auto all = store_->List({}, 100000);
  for (const ScoreRange& range : ranges) {
    const auto full = store_->List(range, 100000);
    const std::string shown = std::to_string(range.minScore.value_or(-1)) + ".." +
                              std::to_string(range.maxScore.value_or(-1));
    EXPECT_EQ(store_->CountIn(range), static_cast<int64_t>(full.size())) << shown;
    for (int64_t offset = 0; offset <= static_cast<int64_t>(full.size()) + 1; ++offset) {
      for (const int32_t limit : {1, 30}) {
        // Both ends are clamped to the list. With 10 entries, offset 9 and limit 30 give the last
        // entry alone, and offset 11 gives an empty slice.
        const auto begin = full.begin() + std::min<int64_t>(offset, full.size());
        const auto end = full.begin() + std::min<int64_t>(offset + limit, full.size());
        ASSERT_EQ(Ids(store_->ListFrom(range, offset, limit)), Ids({begin, end}))
            << shown << " from " << offset << " limit " << limit;
      }
    }
    // Next to an entry: the same slices, after it and before it.
    for (size_t i = 0; i < full.size(); i += 5) {
      const std::string& id = full[i].idDevice;
      const auto after = store_->ListNear(range, id, true, 30);
      // The entries before one still come best first and are the nearest ones: for i = 35 they are
      // 5 to 34, and for i = 20 only 0 to 19.
      const auto before = store_->ListNear(range, id, false, 30);
      // An empty page is still a value: before the first entry the list is empty, not absent.
      // Absent means the entry is not in the range.
      ASSERT_TRUE(after && before) << shown << " " << id;
      EXPECT_EQ(Ids(*after),
                Ids({full.begin() + i + 1, full.begin() + std::min(i + 31, full.size())}))
          << shown << " after " << id;
      EXPECT_EQ(Ids(*before), Ids({full.begin() + (i < 30 ? 0 : i - 30), full.begin() + i}))
          << shown << " before " << id;
    }
  }
  // An entry outside the range, or none at all, leads nowhere.
  EXPECT_EQ(store_->ListNear({0, 100}, all[0].idDevice, true, 30), std::nullopt);
  EXPECT_EQ(store_->ListNear({}, "nobody", false, 30), std::nullopt);
  for (size_t i = 0; i < all.size(); i += 3) {
    // Position counts from 1 and gives tied entries different numbers, unlike rank, which they
    // share.
    EXPECT_EQ(store_->Position(all[i].idDevice), static_cast<int64_t>(i + 1)) << all[i].idDevice;
  }
  EXPECT_EQ(store_->Position("nobody"), std::nullopt);
  ASSERT_TRUE(store_->Ban(all[0].idDevice));
  EXPECT_EQ(store_->Position(all[0].idDevice), std::nullopt);
  EXPECT_EQ(store_->Position(all[1].idDevice), 1);
}

// PostgreSQL's errors and notices span several lines (DETAIL, HINT, LINE and a caret); the log
// takes each as one line.
TEST_P(ScoreStoreTest, DatabaseMessagesReachTheLogAsOneLineEach) {
  if (GetParam() != "postgresql") GTEST_SKIP() << "PostgreSQL's messages only";
  auto session = RawSession();
  try {
    session->Run("SELECT *\n FROM nowhere_at_all", {});
    ADD_FAILURE() << "no error";
  } catch (const StoreError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("nowhere_at_all"), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
  session->Run(
      "CREATE FUNCTION pp_notice() RETURNS int LANGUAGE plpgsql AS $$ BEGIN RAISE NOTICE 'first' "
      "USING HINT = 'second'; RETURN 1; END $$",
      {});
  const TempDir logDir;
  const auto logFile = logDir / "stderr";
  std::fflush(stderr);
  // The redirection works on descriptor 2 itself, so it catches output whichever library writes
  // it. No ASSERT stands before the descriptor is put back, as a failed one would return with
  // stderr still pointing at the file.
  const int saved = dup(2);
  const int into = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(into, 2);
  session->Run("SELECT pp_notice()", {});
  std::fflush(stderr);
  dup2(saved, 2);
  close(into);
  close(saved);
  std::ifstream in(logFile);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
  EXPECT_NE(lines[0].find("first"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("second"), std::string::npos) << lines[0];
}

// score_counts and score_buckets must equal a count of the entries themselves.
void ExpectCountsMatchARecount(SqlSession& session) {
  const auto rows = [&session](const char* sql) {
    std::map<int64_t, int64_t> counts;
    for (const SqlRow& row : session.Run(sql, {})) {
      counts[std::get<int64_t>(row[0])] = std::get<int64_t>(row[1]);
    }
    return counts;
  };
  // The maps have to be equal as a whole, so a row left behind with a count of 0 fails as surely
  // as a wrong number.
  EXPECT_EQ(rows("SELECT score, n FROM score_counts"),
            rows("SELECT score, COUNT(*) FROM entries GROUP BY score"));
  // A bucket covers 64 scores: 500 / 64 is 7, so two players at 500 are counted in bucket 7
  // together with anything from 448 to 511.
  EXPECT_EQ(rows("SELECT bucket, n FROM score_buckets"),
            rows("SELECT score / 64, COUNT(*) FROM entries GROUP BY score / 64"));
}

TEST_P(ScoreStoreTest, ModerationKeepsCountsRanksAndListsAgreeingWithARecount) {
  std::map<std::string, int32_t> model = {{"a", 900}, {"b", 500}, {"c", 500},
                                          {"d", 70},  {"e", 70},  {"f", 3}};
  for (const auto& [id, score] : model) Post(Entry(id, score, "Name " + id));
  auto session = RawSession();
  // Holds the model by reference, so the model has to be changed before the step is checked. The
  // recount goes through the raw session and sees what the store has committed.
  const auto check = [&](const std::string& step) {
    SCOPED_TRACE(step);
    ExpectRanksMatch(model);
    ExpectCountsMatchARecount(*session);
    EXPECT_EQ(store_->CountPlayers(), static_cast<int64_t>(model.size()));
  };
  check("posted");

  // The entry a hand-written DELETE would leave counted: gone from counts, ranks and lists.
  EXPECT_TRUE(store_->Delete("b"));
  model.erase("b");
  EXPECT_FALSE(store_->Find("b"));
  EXPECT_FALSE(store_->Player("b"));
  EXPECT_EQ(store_->Find("c")->rank, 2);
  check("deleted b");
  EXPECT_FALSE(store_->Delete("b"));

  EXPECT_TRUE(store_->Rename("d", "Dora"));
  EXPECT_EQ(Ids(store_->FindByName("Dora", 5)), std::vector<std::string>{"d"});
  EXPECT_FALSE(store_->Rename("nobody", "X"));
  check("renamed d");

  // A banned device leaves every list and rank, and no post brings it back.
  EXPECT_TRUE(store_->Ban("d"));
  EXPECT_FALSE(store_->Ban("d"));
  model.erase("d");
  EXPECT_FALSE(store_->Find("d"));
  EXPECT_TRUE(store_->FindByName("Dora", 5).empty());
  EXPECT_EQ(store_->TokenDigest("d"), kBannedDigest);
  // Unlike the guarded post below, which reports false, this one is dropped without a sign; the
  // checks further down show the score still at 70.
  Post(Entry("d", 5000));
  EXPECT_EQ(store_->PostGuarded(std::vector<GuardedPost>{{Entry("d", 6000), "", "T"}}),
            std::vector<bool>{false});
  const auto banned = store_->Player("d");
  ASSERT_TRUE(banned);
  EXPECT_EQ(banned->entry.name, "Dora");
  EXPECT_EQ(banned->entry.score, 70);
  // Rank 0 marks a player outside the ranking; the entry itself is kept for the unban.
  EXPECT_EQ(banned->rank, 0);
  EXPECT_TRUE(banned->bannedMicros);
  check("banned d");

  // Unbanned, it is back with its score, and in its old place among its ties.
  EXPECT_TRUE(store_->Unban("d"));
  EXPECT_FALSE(store_->Unban("d"));
  model["d"] = 70;
  // The range holds the score 70 alone. d was posted before e, and its reaching time survived the
  // ban.
  EXPECT_EQ(Ids(store_->List({70, 71}, 10)), (std::vector<std::string>{"d", "e"}));
  EXPECT_EQ(store_->TokenDigest("d"), "");
  check("unbanned d");

  // A device banned before it ever posted, then deleted: it stays banned, without an entry.
  EXPECT_TRUE(store_->Ban("g"));
  Post(Entry("g", 10));
  EXPECT_FALSE(store_->Find("g"));
  EXPECT_TRUE(store_->Ban("e"));
  model.erase("e");
  EXPECT_TRUE(store_->Delete("e"));
  // With the ban still there but no entry, Player returns a score of -1, which no post can store.
  EXPECT_EQ(store_->Player("e")->entry.score, -1);
  EXPECT_TRUE(store_->Player("e")->bannedMicros);
  EXPECT_FALSE(store_->Delete("e"));
  check("banned g and e, deleted e");
  EXPECT_TRUE(store_->Unban("e"));
  EXPECT_TRUE(store_->Unban("g"));
  EXPECT_FALSE(store_->Player("e"));
  check("unbanned g and e");
  Post(Entry("g", 10));
  model["g"] = 10;
  check("g posted");
  EXPECT_NO_THROW(store_->Check());
}

INSTANTIATE_TEST_SUITE_P(Backends, ScoreStoreTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace pp
