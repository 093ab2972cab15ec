/*
 * Checks the preference stores: the rules they share, opening on another thread, and what the
 * SQLite store keeps when the process dies, the file is damaged or foreign, or the disk fails. The
 * fixtures build on each other: a base supplies the path and a log capture, and derived ones alter
 * the closed file, inject faults through a VFS or mount a small real disk over the store's folder.
 * A typical test writes, closes, causes trouble, opens again and looks at durable(), the log and
 * the files beside the store. A value read from an open store may exist in memory only, so
 * persistence is proved by closing that store and reading through a fresh one.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <functional>
#include <future>
#include <thread>

#include "faulty_vfs.h"
#include "platform/store/memory_prefs_store.h"
#include "platform/store/opening_prefs_store.h"
#include "platform/store/player_prefs.h"
#include "platform/store/sqlite_prefs_store.h"
#include "small_disk.h"
#include "test_support.h"

namespace pp {
namespace {

namespace fs = std::filesystem;
using namespace test;

// The int-or-text rules hold for every store, in memory and on disk.
class PrefsRulesTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "memory") {
      store_ = std::make_unique<MemoryPrefsStore>();
    } else if (GetParam() == "opening") {
      // The lambda holds its own copy of the path, because it runs on another thread and may
      // outlive this call.
      store_ = std::make_unique<OpeningPrefsStore>(
          [file = dir_ / "prefs.db"] { return SqlitePrefsStore::Open(file); });
    } else {
      store_ = SqlitePrefsStore::Open(dir_ / "prefs.db");
    }
  }
  // Declared before store_ so that it is destroyed after it: the store closes its file while the
  // folder object still exists.
  TempDir dir_;
  std::unique_ptr<IPrefsStore> store_;
};

TEST_P(PrefsRulesTest, AbsentKeysGiveTheCallersDefault) {
  EXPECT_EQ(store_->GetInt("LevCount", 0), 0);
  // A default other than 0 shows that the result comes from the argument and not from a fixed
  // zero.
  EXPECT_EQ(store_->GetInt("IndexAvatar", 1), 1);
  EXPECT_EQ(store_->GetString("yourName", "NoName"), "NoName");
  EXPECT_FALSE(store_->HasKey("LevCount"));
  EXPECT_EQ(store_->KindOf("LevCount"), PrefKind::None);
}

TEST_P(PrefsRulesTest, ValuesRoundTripWithinTheRun) {
  store_->SetInt("Coins", 250);
  // The two ends of the int range would come back changed if a store narrowed the value or passed
  // it through a lossy type.
  store_->SetInt("Min", INT_MIN);
  store_->SetInt("Max", INT_MAX);
  store_->SetString("yourName", "Zoë \"the\" knife");
  store_->SetString("Empty", "");
  EXPECT_EQ(store_->GetInt("Coins", 0), 250);
  EXPECT_EQ(store_->GetInt("Min", 0), INT_MIN);
  EXPECT_EQ(store_->GetInt("Max", 0), INT_MAX);
  EXPECT_EQ(store_->GetString("yourName", "NoName"), "Zoë \"the\" knife");
  EXPECT_EQ(store_->GetString("Empty", "NoName"), "");
  EXPECT_TRUE(store_->HasKey("Empty"));
  store_->SetInt("Coins", 50);
  EXPECT_EQ(store_->GetInt("Coins", 0), 50);
}

TEST_P(PrefsRulesTest, KeysAreCaseSensitiveAndExact) {
  store_->SetInt("KnifeSel", 3);
  // KnifeSel1 lies between the two stored keys: it extends KnifeSel and is a prefix of KnifeSel12.
  // A prefix match in either direction would therefore find something.
  store_->SetInt("KnifeSel12", 1);
  EXPECT_EQ(store_->GetInt("knifesel", -1), -1);
  EXPECT_EQ(store_->GetInt("KnifeSel1", -1), -1);
  EXPECT_EQ(store_->GetInt("KnifeSel", -1), 3);
  EXPECT_EQ(store_->GetInt("KnifeSel12", -1), 1);
}

TEST_P(PrefsRulesTest, AKeyHoldsOneKindAndTheOtherKindReadsAsDefault) {
  store_->SetInt("first", 1);
  EXPECT_EQ(store_->GetString("first", "none"), "none");
  EXPECT_EQ(store_->KindOf("first"), PrefKind::Int);
  // Writing the other kind replaces the value and its kind under the same key. The text "1" is not
  // converted on reading, so GetInt falls back to -7.
  store_->SetString("first", "1");
  EXPECT_EQ(store_->GetInt("first", -7), -7);
  EXPECT_EQ(store_->GetString("first", "none"), "1");
  EXPECT_EQ(store_->KindOf("first"), PrefKind::Text);
}

TEST_P(PrefsRulesTest, DeletedKeysReadAsAbsent) {
  store_->SetInt("Coins", 9);
  store_->DeleteKey("Coins");
  // Deleting a key that was never set must pass quietly.
  store_->DeleteKey("NeverSet");
  EXPECT_FALSE(store_->HasKey("Coins"));
  EXPECT_EQ(store_->GetInt("Coins", 4), 4);
}

// The strings are what SetUp compares, with anything but "memory" and "opening" giving the SQLite
// store. Five tests over three stores make 15 runs.
INSTANTIATE_TEST_SUITE_P(Stores, PrefsRulesTest, ::testing::Values("memory", "sqlite", "opening"));

// The store opened on another thread: the caller goes on at once, its first call waits for the
// opening, and what it wrote is the opened store's.
TEST(OpeningPrefsStore, OpensElsewhereAndTheFirstCallWaitsForIt) {
  // The opener blocks on this promise, which is fulfilled only after the constructor has returned.
  // A constructor that ran the opener itself or waited for it would hang here.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<std::thread::id> openedOn;
  MemoryPrefsStore* kept = nullptr;  // read after the first call, which waited for it
  OpeningPrefsStore store([&]() -> std::unique_ptr<IPrefsStore> {
    openedOn.set_value(std::this_thread::get_id());
    released.wait();  // a slow disk: the constructor has returned meanwhile
    auto opened = std::make_unique<MemoryPrefsStore>();
    opened->SetInt("Coins", 5);
    kept = opened.get();
    return opened;
  });
  // get() returns once the opener has started, so from here on it is known to run on another
  // thread and to be held at released.wait().
  EXPECT_NE(openedOn.get_future().get(), std::this_thread::get_id());
  // The pause gives GetInt below time to block before the opening finishes. The expected value
  // does not depend on this timing, since 5 must come back even if the release happens first.
  std::thread releaser([&release] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    release.set_value();
  });
  EXPECT_EQ(store.GetInt("Coins", 0), 5);
  releaser.join();
  store.SetString("Name", "Ada");
  ASSERT_NE(kept, nullptr);
  // Reads the inner store directly, past the wrapper, to show that the write reached it. The raw
  // pointer is usable only while `store` keeps the opened store alive.
  EXPECT_EQ(kept->GetString("Name", ""), "Ada");
  EXPECT_TRUE(store.durable());
}

TEST(OpeningPrefsStore, NoStoreOpenedKeepsTheRunInMemoryWithALine) {
  LogCapture log;
  // A null result from the opener must not lose the run: values are held in memory and exactly one
  // line is logged.
  OpeningPrefsStore store([]() -> std::unique_ptr<IPrefsStore> { return nullptr; });
  store.SetInt("Coins", 3);
  EXPECT_EQ(store.GetInt("Coins", 0), 3);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("no store could be opened"), std::string::npos) << log.lines()[0];
}

class SqlitePrefsStoreTest : public ::testing::Test {
 protected:
  // The "data" folder does not exist at first, so opening the store has to create it.
  fs::path file() const { return dir_ / "data" / "prefs.db"; }
  std::unique_ptr<SqlitePrefsStore> Open() { return SqlitePrefsStore::Open(file()); }

  // Runs `body` in a child process that then dies by SIGKILL, without any clean-up.
  void RunAndKill(const std::function<void(SqlitePrefsStore&)>& body) {
    // The assertions here leave only this helper, not the calling test, which goes on to its own
    // checks after a failure.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      auto store = Open();
      body(*store);
      // SIGKILL cannot be caught, so no destructor runs and the store is never closed. _exit is
      // reached only if raise fails; it keeps the child from running on into the rest of the test
      // program.
      raise(SIGKILL);
      _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    // A child that crashed inside `body` would also have been ended by a signal, so the signal
    // itself is checked.
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
  }

  // The files beside the store whose name marks them as moved aside.
  std::vector<fs::path> AsideFiles() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(file().parent_path())) {
      std::string name = entry.path().filename().string();
      // The companions of a moved database are skipped so that each move counts once:
      // prefs.db.corrupt-1 and prefs.db.corrupt-1-wal would give one entry.
      if (name.starts_with("prefs.db.corrupt-") && !name.ends_with("-wal") &&
          !name.ends_with("-shm")) {
        found.push_back(entry.path());
      }
    }
    return found;
  }

  TempDir dir_;
  LogCapture log_;
};

TEST_F(SqlitePrefsStoreTest, CreatesTheMissingFolderAndKeepsValuesAcrossReopen) {
  {
    auto store = Open();
    EXPECT_TRUE(store->durable());
    store->SetInt("LevCount", 30);
    store->SetString("yourName", "Ana");
    store->SetInt("Gone", 1);
    // Ending the frame first makes the deletion below act on a value already written, not on one
    // still pending.
    store->EndFrame();
    store->DeleteKey("Gone");
    store->Save();
  }
  auto store = Open();
  EXPECT_EQ(store->GetInt("LevCount", 0), 30);
  EXPECT_EQ(store->GetString("yourName", "NoName"), "Ana");
  EXPECT_FALSE(store->HasKey("Gone"));
  // An ordinary creation and reopening log nothing, so any line is a sign of trouble.
  EXPECT_EQ(log_.lines().size(), 0u);
}

TEST_F(SqlitePrefsStoreTest, WritesOfAFinishedFrameSurviveAKilledProcess) {
  RunAndKill([](SqlitePrefsStore& store) {
    store.SetInt("LevCount", 7);
    store.SetString("yourName", "Kai");
    store.SetInt("Coins", 10);
    store.EndFrame();
    store.SetInt("Coins", 20);  // the following frame never ends
    store.EndFrame();
    // Only this deletion falls outside a finished frame. It is lost with the process, so the name
    // is still there afterwards, while Coins has the 20 of the second EndFrame.
    store.DeleteKey("yourName");
  });
  auto store = Open();
  EXPECT_EQ(store->GetInt("LevCount", 0), 7);
  EXPECT_EQ(store->GetInt("Coins", 0), 20);
  EXPECT_EQ(store->GetString("yourName", "NoName"), "Kai");
}

TEST_F(SqlitePrefsStoreTest, AWriteNeverEndedByAFrameIsTheOnlyLoss) {
  RunAndKill([](SqlitePrefsStore& store) {
    store.SetInt("first", 1);
    store.EndFrame();
    store.SetInt("Coins", 500);
    // This overwrites a committed 1 with an uncommitted 2; after the kill the reader must find the
    // 1, not the 2 or an absent key.
    store.SetInt("first", 2);
  });
  auto store = Open();
  EXPECT_EQ(store->GetInt("first", 0), 1);
  EXPECT_FALSE(store->HasKey("Coins"));
}

TEST_F(SqlitePrefsStoreTest, AWalWithoutItsIndexFileIsStillRecovered) {
  RunAndKill([](SqlitePrefsStore& store) {
    store.SetInt("Coins", 30);
    store.EndFrame();
  });
  // The killed process never closed the database, so its log file remains. Without this check the
  // test could pass with nothing to recover.
  ASSERT_TRUE(fs::exists(file().string() + "-wal"));
  // The -shm file is only an index that SQLite rebuilds from the -wal, so its absence must not be
  // taken for damage.
  fs::remove(file().string() + "-shm");
  EXPECT_EQ(Open()->GetInt("Coins", 0), 30);
  EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(SqlitePrefsStoreTest, ClosingCommitsWritesWithoutAnEndFrame) {
  // The temporary store is destroyed at the end of this statement, and that destruction has to
  // commit the write before the next line opens the file.
  Open()->SetInt("KnifeSel", 4);
  EXPECT_EQ(Open()->GetInt("KnifeSel", 0), 4);
}

// A store file changed by one of the functions below.
struct Damage {
  // Also used as the suffix of the test name, so it must be unique within its table and hold only
  // letters, digits and underscores.
  std::string name;
  std::function<void(const fs::path&)> apply;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the object's
// raw bytes.
void PrintTo(const Damage& damage, std::ostream* os) {
  *os << damage.name;
}

// sqlite3_open creates a missing file, which lets a caller delete the store first and build an
// unrelated database in its place. Several statements may be given, separated by semicolons.
void Sql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Files SQLite reports as damaged.
const Damage kDamages[] = {
    {"GarbageBytes",
     [](const fs::path& f) { WriteFile(f, std::string(3000, '\x5a') + "not a database"); }},
    {"TruncatedDatabase", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
    {"HeaderOnly", [](const fs::path& f) { fs::resize_file(f, 40); }},
};

// Sound databases that hold something other than this game's store.
const Damage kForeignStores[] = {
    {"ForeignSchema",
     [](const fs::path& f) {
       fs::remove(f);
       Sql(f, "CREATE TABLE scores(name TEXT, score INTEGER); PRAGMA user_version = 1;");
     }},
    {"UnknownSchemaVersion", [](const fs::path& f) { Sql(f, "PRAGMA user_version = 99;"); }},
    {"TablesWithoutVersion",
     [](const fs::path& f) {
       // The table has a familiar name, but user_version stays at SQLite's default of 0. The name
       // alone must not make the file count as this game's store.
       fs::remove(f);
       Sql(f, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value);");
     }},
};

class ChangedStoreTest : public SqlitePrefsStoreTest, public ::testing::WithParamInterface<Damage> {
 protected:
  // A store of many keys with LevCount 12, changed by the parameter; returns the changed bytes.
  std::string MakeChangedFile() {
    {
      // The inner scope closes the store before the file is changed. The 300 values of 40
      // characters come to 12,000 bytes, so cutting the file in half removes real content.
      auto store = Open();
      for (int i = 0; i < 300; ++i)
        store->SetString("key" + std::to_string(i), std::string(40, 'v'));
      store->SetInt("LevCount", 12);
    }
    GetParam().apply(file());
    return ReadFile(file());
  }
};

// Adds nothing to its base; a suite of its own is needed to run with its own list of parameters.
class DamagedStoreTest : public ChangedStoreTest {};

TEST_P(DamagedStoreTest, IsMovedAsideWithItsBytesAndTheStoreStartsFromDefaults) {
  std::string damaged = MakeChangedFile();
  auto store = Open();
  EXPECT_TRUE(store->durable());
  EXPECT_FALSE(store->HasKey("LevCount"));
  EXPECT_EQ(store->GetInt("LevCount", 0), 0);
  std::vector<fs::path> aside = AsideFiles();
  ASSERT_EQ(aside.size(), 1u);
  // Compared inside EXPECT_TRUE so that a failure does not print two whole binary files.
  EXPECT_TRUE(ReadFile(aside[0]) == damaged) << "the file moved aside lost its bytes";
  EXPECT_EQ(log_.Count("moved it to " + aside[0].string()), 1)
      << testing::PrintToString(log_.lines());

  // The replacement must be a working store at the old path, so one write is taken through a close
  // and a reopening.
  store->SetInt("LevCount", 1);
  store.reset();
  EXPECT_EQ(Open()->GetInt("LevCount", 0), 1);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedStoreTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return info.param.name; });

class ForeignStoreTest : public ChangedStoreTest {};

TEST_P(ForeignStoreTest, IsLeftAsItIsAndTheRunDoesNotSave) {
  std::string foreign = MakeChangedFile();
  auto store = Open();
  EXPECT_FALSE(store->durable());
  EXPECT_FALSE(store->HasKey("LevCount"));
  store->SetInt("LevCount", 1);
  store->Save();
  EXPECT_EQ(store->GetInt("LevCount", 0), 1);
  // Closing comes before the comparison, so a write made by the destructor would be noticed too.
  store.reset();
  EXPECT_TRUE(AsideFiles().empty());
  EXPECT_TRUE(ReadFile(file()) == foreign) << "a store this game does not know was changed";
  EXPECT_TRUE(log_.Contains("does not know")) << testing::PrintToString(log_.lines());
}

INSTANTIATE_TEST_SUITE_P(Stores, ForeignStoreTest, ::testing::ValuesIn(kForeignStores),
                         [](const auto& info) { return info.param.name; });

TEST_F(SqlitePrefsStoreTest, TheWalOfADamagedFileGoesAsideWithIt) {
  fs::create_directories(file().parent_path());
  WriteFile(file(), std::string(5000, 'Z'));
  // A log left behind would lie beside the new database created under the same name. It has to
  // move along and keep the -wal suffix on the new name, so that the pair still belongs together.
  WriteFile(file().string() + "-wal", "stale wal");
  auto store = Open();
  EXPECT_TRUE(store->durable());
  ASSERT_EQ(AsideFiles().size(), 1u);
  EXPECT_EQ(ReadFile(AsideFiles()[0].string() + "-wal"), "stale wal");
}

TEST_F(SqlitePrefsStoreTest, RepeatedDamageNeverOverwritesAnEarlierAsideFile) {
  fs::create_directories(file().parent_path());
  for (int i = 0; i < 2; ++i) {
    WriteFile(file(), "garbage " + std::to_string(i) + std::string(600, '#'));
    // Opens and closes at once: it moves the garbage aside and leaves a fresh store, which the
    // next round overwrites. The two moves follow closely, so their names must differ even then.
    Open();
  }
  EXPECT_EQ(AsideFiles().size(), 2u);
}

TEST_F(SqlitePrefsStoreTest, AnUnusablePathKeepsValuesForTheRunOnly) {
  struct Case {
    std::string name;
    fs::path file;
  };
  WriteFile(dir_ / "plainfile", "x");
  fs::create_directories(dir_ / "folder.db");
  const Case cases[] = {{"parent is a file", dir_ / "plainfile" / "prefs.db"},
                        {"path is a folder", dir_ / "folder.db"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A capture for each case starts its count at zero, so each unusable path must log exactly one
    // line.
    LogCapture log;
    auto store = SqlitePrefsStore::Open(c.file);
    EXPECT_FALSE(store->durable());
    EXPECT_EQ(log.lines().size(), 1u) << testing::PrintToString(log.lines());
    store->SetInt("Coins", 3);
    store->Save();
    EXPECT_EQ(store->GetInt("Coins", 0), 3);
  }
  // Neither obstacle may be moved aside, replaced or altered to make room for a store.
  EXPECT_TRUE(fs::is_directory(dir_ / "folder.db"));
  EXPECT_EQ(ReadFile(dir_ / "plainfile"), "x");
}

// Transient trouble never costs what the file holds: it is read, kept, and written once the
// trouble is over.
class TroubledStoreTest : public SqlitePrefsStoreTest {
 protected:
  void SetUp() override { FaultyVfs::Register(); }
  // Runs even after a failed assertion, so an injected fault does not leak into the next test.
  void TearDown() override { FaultyVfs::Clear(); }

  std::unique_ptr<SqlitePrefsStore> OpenWith(PrefsFileOptions options) {
    return SqlitePrefsStore::Open(file(), options);
  }
  // The player's progress: level 37 and 999 coins among many other keys.
  void SaveProgress() {
    auto store = Open();
    for (int i = 0; i < 200; ++i) store->SetString("key" + std::to_string(i), std::string(40, 'v'));
    store->SetInt("LevCount", 37);
    store->SetInt("Coins", 999);
  }
  // A zero interval makes a retry due at each EndFrame, so tests need not wait.
  static constexpr PrefsFileOptions kRetryEveryFrame{std::chrono::milliseconds(0)};
  static constexpr PrefsFileOptions kFaultyRetryEveryFrame{std::chrono::milliseconds(0),
                                                           FaultyVfs::kName};
};

TEST_F(TroubledStoreTest, AnIoErrorOnReadingLeavesTheFileAsItIsForTheWholeRun) {
  SaveProgress();
  const std::string kept = ReadFile(file());
  FaultyVfs::FailReads(SQLITE_IOERR_READ);
  auto store = OpenWith(kFaultyRetryEveryFrame);
  // The fault is gone at once, yet the store must stay non-durable for the run. Its keys were
  // never read, so saving the defaults would replace level 37 with 1.
  FaultyVfs::Clear();
  EXPECT_FALSE(store->durable());
  EXPECT_FALSE(store->HasKey("LevCount"));
  // The game's first-run set-up on defaults must not reach the file.
  store->SetInt("LevCount", 1);
  store->SetInt("first", 1);
  store->Save();
  store->EndFrame();
  EXPECT_FALSE(store->durable());
  store.reset();
  EXPECT_TRUE(ReadFile(file()) == kept);
  EXPECT_TRUE(AsideFiles().empty());
  EXPECT_EQ(Open()->GetInt("LevCount", 0), 37);
  EXPECT_TRUE(log_.Contains("cannot read " + file().string()))
      << testing::PrintToString(log_.lines());
}

TEST_F(TroubledStoreTest, FailedWritesWaitInMemoryAndAreRetriedAtTheIntervalOrOnSave) {
  SaveProgress();
  // With an hour between attempts, EndFrame cannot retry within the test, which leaves Save as the
  // only way back to the file.
  auto store = OpenWith({std::chrono::hours(1), FaultyVfs::kName});
  ASSERT_TRUE(store->durable());
  for (int rc : {SQLITE_IOERR_WRITE, SQLITE_FULL}) {
    SCOPED_TRACE(rc);
    FaultyVfs::FailWrites(rc);
    store->SetInt("Coins", store->GetInt("Coins", 0) + 3);
    store->EndFrame();
    EXPECT_FALSE(store->durable());
    FaultyVfs::Clear();
    store->EndFrame();  // the next attempt is due in an hour
    EXPECT_FALSE(store->durable());
    store->Save();
    EXPECT_TRUE(store->durable());
  }
  store.reset();
  auto reopened = Open();
  // Each of the two rounds adds 3 to the 999 saved before: 999 + 3 + 3 = 1005. The first round's
  // value must survive into the second.
  EXPECT_EQ(reopened->GetInt("Coins", 0), 1005);
  EXPECT_EQ(reopened->GetInt("LevCount", 0), 37);
  EXPECT_EQ(log_.Count("the writes are kept and retried"), 2)
      << testing::PrintToString(log_.lines());
  EXPECT_EQ(log_.Count("works again"), 2);
}

TEST_F(TroubledStoreTest, ARetryNeverWritesOverKeysThisRunNeverRead) {
  FaultyVfs::FailWrites(SQLITE_FULL);
  auto store = OpenWith(kFaultyRetryEveryFrame);  // first start: nothing to read
  FaultyVfs::Clear();
  ASSERT_FALSE(store->durable());
  store->SetInt("LevCount", 1);
  // This second store uses the default VFS and closes at once, so the 8 is on disk before the
  // first store tries again.
  Open()->SetInt("LevCount", 8);  // meanwhile the file gets keys of its own
  // The reconnecting store finds a key it neither read nor wrote, so it must hold back its own 1
  // and stay non-durable.
  store->Save();
  EXPECT_FALSE(store->durable());
  store.reset();
  EXPECT_EQ(Open()->GetInt("LevCount", 0), 8);
}

// A new install's store is its own: the keys it finds on reconnecting after a full disk are the
// ones it wrote, not another writer's.
TEST_F(TroubledStoreTest, AStoreThisRunCreatedSavesAgainAfterAFullDisk) {
  auto store = OpenWith(kFaultyRetryEveryFrame);  // first start: the run creates the file
  ASSERT_TRUE(store->durable());
  store->SetInt("LevCount", 5);
  store->EndFrame();
  ASSERT_TRUE(store->durable());
  FaultyVfs::FailWrites(SQLITE_FULL);
  store->SetInt("LevCount", 6);
  store->EndFrame();
  EXPECT_FALSE(store->durable());
  FaultyVfs::Clear();
  // Added after the failed frame, so one retry must carry both the waiting level 6 and this new
  // value.
  store->SetInt("Coins", 40);
  store->EndFrame();
  EXPECT_TRUE(store->durable()) << testing::PrintToString(log_.lines());
  store.reset();
  auto reopened = Open();
  EXPECT_EQ(reopened->GetInt("LevCount", 0), 6);
  EXPECT_EQ(reopened->GetInt("Coins", 0), 40);
  EXPECT_FALSE(log_.Contains("never read")) << testing::PrintToString(log_.lines());
}

// Trouble of a real disk: full, or read-only; `end` ends it.
struct DiskTrouble {
  std::string name;
  // `end` must undo `begin` on the same disk, because the tests expect saving to work again right
  // after it.
  std::function<void(SmallDisk&)> begin, end;
};

void PrintTo(const DiskTrouble& trouble, std::ostream* os) {
  *os << trouble.name;
}

const DiskTrouble kDiskTroubles[] = {
    {"DiskFull", [](SmallDisk& d) { d.Fill(); }, [](SmallDisk& d) { d.Free(); }},
    {"ReadOnlyFolder", [](SmallDisk& d) { ASSERT_TRUE(d.SetReadOnly(true)); },
     [](SmallDisk& d) { ASSERT_TRUE(d.SetReadOnly(false)); }},
};

class SmallDiskTest : public TroubledStoreTest {
 protected:
  // Replaces the base set-up without calling it, so the faulty VFS is not registered here; these
  // tests open with kRetryEveryFrame, which names no VFS. The disk covers the store's own folder,
  // so filling it leaves the database without room. A skip here keeps the test body from running.
  void SetUp() override {
    std::string why;
    disk_ = SmallDisk::Mount(file().parent_path(), 512 * 1024, &why);
    if (!disk_) GTEST_SKIP() << "no small disk can be mounted here: " << why;
  }
  // Runs after the test's local stores are closed and before dir_ is destroyed, so the folder is
  // unmounted first. After a skip disk_ is null and this does nothing.
  void TearDown() override { disk_.reset(); }
  std::unique_ptr<SmallDisk> disk_;
};

class SmallDiskStoreTest : public SmallDiskTest,
                           public ::testing::WithParamInterface<DiskTrouble> {};

TEST_P(SmallDiskStoreTest, AStartInTroublePlaysOnFromTheFileAndSavesOnceItIsOver) {
  SaveProgress();
  const std::string kept = ReadFile(file());
  // The trouble starts while no store is open, so this covers reading a sound file that cannot be
  // written. Coins must go from 999 to 1002 in memory while the file keeps its bytes.
  GetParam().begin(*disk_);
  auto store = OpenWith(kRetryEveryFrame);
  EXPECT_FALSE(store->durable());
  EXPECT_EQ(store->GetInt("LevCount", 0), 37);
  EXPECT_EQ(store->GetInt("Coins", 0), 999);
  store->SetInt("Coins", 1002);
  store->EndFrame();
  EXPECT_FALSE(store->durable());
  EXPECT_TRUE(AsideFiles().empty());
  EXPECT_TRUE(ReadFile(file()) == kept);
  GetParam().end(*disk_);
  store->EndFrame();
  EXPECT_TRUE(store->durable());
  store.reset();
  auto reopened = Open();
  EXPECT_EQ(reopened->GetInt("Coins", 0), 1002);
  EXPECT_EQ(reopened->GetInt("LevCount", 0), 37);
  EXPECT_TRUE(reopened->durable());
}

TEST_P(SmallDiskStoreTest, AFirstStartInTroubleSavesOnceItIsOver) {
  GetParam().begin(*disk_);
  auto store = OpenWith(kRetryEveryFrame);
  EXPECT_FALSE(store->durable());
  store->SetInt("first", 1);
  store->SetInt("LevCount", 1);
  store->Save();
  EXPECT_FALSE(store->durable());
  GetParam().end(*disk_);
  // Nothing could be read at the start, and no other writer has added keys since, so the waiting
  // values may now create the store.
  store->Save();
  EXPECT_TRUE(store->durable());
  store.reset();
  EXPECT_EQ(Open()->GetInt("LevCount", 0), 1);
}

// A folder cannot be made read-only while the store has its file open for writing.
TEST_F(SmallDiskTest, ADiskFillingUpDuringPlayKeepsTheWritesUntilThereIsRoom) {
  SaveProgress();
  auto store = OpenWith(kRetryEveryFrame);
  ASSERT_TRUE(store->durable());
  disk_->Fill();
  // The 50 values of 2000 characters come to 100,000 bytes that must wait in memory. They fit
  // easily on the 512 KiB disk once the filler is gone.
  for (int i = 0; i < 50; ++i) {
    store->SetString("more" + std::to_string(i), std::string(2000, 'w'));
    store->EndFrame();
  }
  store->SetInt("LevCount", 38);
  store->EndFrame();
  EXPECT_FALSE(store->durable());
  EXPECT_EQ(store->GetInt("LevCount", 0), 38);
  disk_->Free();
  store->EndFrame();
  EXPECT_TRUE(store->durable());
  store.reset();
  auto reopened = Open();
  EXPECT_EQ(reopened->GetInt("LevCount", 0), 38);
  // The last key of the loop, at its full length, shows that the backlog was written to its end.
  EXPECT_EQ(reopened->GetString("more49", "").size(), 2000u);
}

INSTANTIATE_TEST_SUITE_P(Troubles, SmallDiskStoreTest, ::testing::ValuesIn(kDiskTroubles),
                         [](const auto& info) { return info.param.name; });

TEST(PlayerPrefsTest, ForwardsToTheInstalledStoreAndDropsWritesWithoutOne) {
  LogCapture log;
  // The installed store is shared by the whole process, so the test first clears whatever may be
  // set.
  PlayerPrefs::Install(nullptr);
  PlayerPrefs::SetInt("Coins", 5);
  EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 0);
  EXPECT_EQ(PlayerPrefs::GetString("yourName", "NoName"), "NoName");
  EXPECT_EQ(log.Count("SetInt(\"Coins\") dropped"), 1);

  MemoryPrefsStore store;
  PlayerPrefs::Install(&store);
  PlayerPrefs::SetInt("Coins", 5);
  PlayerPrefs::SetString("yourName", "Ana");
  EXPECT_EQ(store.GetInt("Coins", 0), 5);
  EXPECT_EQ(PlayerPrefs::GetString("yourName", "NoName"), "Ana");
  EXPECT_EQ(PlayerPrefs::KindOf("yourName"), PrefKind::Text);
  PlayerPrefs::DeleteKey("Coins");
  EXPECT_FALSE(PlayerPrefs::HasKey("Coins"));
  // PlayerPrefs was given the address of a local, so it must be uninstalled before `store` goes
  // out of scope.
  PlayerPrefs::Install(nullptr);
  // The single line is the dropped SetInt; the two reads without a store gave their defaults
  // silently.
  EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
}  // namespace pp
