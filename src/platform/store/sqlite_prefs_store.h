#pragma once
// The saved-key store on an SQLite file (WAL mode). Reads come from memory; the writes of a frame
// are committed together in one transaction at EndFrame (or Save), so a process killed after
// EndFrame loses nothing and one killed mid-frame loses at most the writes of that frame.
//
// Only a file that SQLite reports as damaged (SQLITE_CORRUPT, SQLITE_NOTADB, a failed integrity
// check) is renamed aside with a timestamp suffix, bytes kept, and replaced by a fresh store.
// No other trouble ever costs the player what the file holds:
// - a file that can be read but not written (disk full, read-only folder or file, an I/O error
//   on writing) is played on from what it holds; the writes wait in memory and are retried, at
//   most once per `retryInterval` and at once on Save, until they reach the disk;
// - a missing file that cannot be created is retried the same way;
// - a file that cannot be read (an I/O error), or whose schema this game does not know, is left
//   exactly as it is: the run starts from defaults and never writes to it.
// durable() is false from the first such trouble until the writes reach the disk again. Every
// case is reported on the log; none is an error for the caller.
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/store/prefs_map.h"
#include "platform/store/prefs_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pp {

struct PrefsFileOptions {
  std::chrono::milliseconds retryInterval{5000};
  const char* vfs = nullptr;  // an SQLite VFS by name; nullptr: the default one
};

class SqlitePrefsStore : public IPrefsStore {
 public:
  // Schema version kept in PRAGMA user_version.
  static constexpr int kSchemaVersion = 1;

  // Never fails: see the header comment for what happens to a file in trouble. A missing folder
  // is created.
  static std::unique_ptr<SqlitePrefsStore> Open(const std::filesystem::path& file,
                                                PrefsFileOptions options = PrefsFileOptions());
  // Tries once more to commit the writes not yet committed.
  ~SqlitePrefsStore() override;
  SqlitePrefsStore(const SqlitePrefsStore&) = delete;
  SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

  int GetInt(std::string_view key, int def) const override { return map_.GetInt(key, def); }
  void SetInt(std::string_view key, int value) override;
  std::string GetString(std::string_view key, std::string_view def) const override {
    return map_.GetString(key, def);
  }
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override { return KindOf(key) != PrefKind::None; }
  PrefKind KindOf(std::string_view key) const override { return map_.KindOf(key); }
  void DeleteKey(std::string_view key) override;
  void Save() override { Commit(true); }
  void EndFrame() override { Commit(false); }
  bool durable() const override { return state_ == State::Durable; }

  const std::filesystem::path& file() const { return file_; }

 private:
  // Durable: connected, every commit so far succeeded. Retrying: not connected; the writes wait
  // and the connection is made again at the next attempt. Detached: the file is never written
  // in this run.
  enum class State { Durable, Retrying, Detached };
  enum class Connected { Yes, Failed, Foreign };

  SqlitePrefsStore(std::filesystem::path file, PrefsFileOptions options);
  void Record(std::string_view key, std::optional<PrefValue> value);
  void Commit(bool now);
  // Opens the file for writing (creating it and its schema when missing); `reason` tells why
  // not. Foreign: the file holds something this run must not write over.
  Connected Connect(std::string& reason);
  void Disconnect();
  void Detach(const std::string& why);
  void StartRetrying(const std::string& why);
  // Commits every pending write in one transaction; returns the error, empty on success.
  std::string WritePending();

  std::filesystem::path file_;
  PrefsFileOptions options_;
  State state_ = State::Retrying;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  PrefsMap map_;
  // True while the file should hold no saved key: the run read none from it (absent or empty)
  // and has committed none to it. A file found holding keys on reconnecting is then someone
  // else's, not ours to write over; once a commit of this run has landed, its keys are ours.
  bool expectsNoKeys_ = true;
  // Writes not yet committed, by key; nullopt marks a deletion.
  std::map<std::string, std::optional<PrefValue>, std::less<>> pending_;
  std::chrono::steady_clock::time_point nextAttempt_{};
};

}  // namespace pp
