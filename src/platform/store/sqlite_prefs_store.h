#pragma once
// The saved-key store on an SQLite file (WAL mode). Reads come from memory; the writes of a frame
// are committed together in one transaction at EndFrame (or Save), so a process killed after
// EndFrame loses nothing and one killed mid-frame loses at most the writes of that frame.
//
// A file that is not a usable store (not a database, failing its integrity check, an unknown
// schema) is renamed aside with a timestamp suffix, bytes kept, and the store starts from
// defaults. When no file can be used at all the store keeps its values for this run only. Both
// cases are reported on the log; neither is an error for the caller.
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

class SqlitePrefsStore : public IPrefsStore {
 public:
  // Schema version kept in PRAGMA user_version.
  static constexpr int kSchemaVersion = 1;

  // Never fails: see the header comment for what happens to a bad file. A missing folder is
  // created.
  static std::unique_ptr<SqlitePrefsStore> Open(const std::filesystem::path& file);
  // Commits the writes not yet committed.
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
  void Save() override { Commit(); }
  void EndFrame() override { Commit(); }

  // False when the store could not use any file and keeps values for this run only.
  bool persistent() const { return db_ != nullptr; }
  const std::filesystem::path& file() const { return file_; }

 private:
  explicit SqlitePrefsStore(std::filesystem::path file);
  void Record(std::string_view key, std::optional<PrefValue> value);
  void Commit();
  // Commits every pending write in one transaction; returns the error, empty on success.
  std::string WritePending();

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  PrefsMap map_;
  // Writes not yet committed, by key; nullopt marks a deletion.
  std::map<std::string, std::optional<PrefValue>, std::less<>> pending_;
  bool commitFailing_ = false;
};

}  // namespace pp
