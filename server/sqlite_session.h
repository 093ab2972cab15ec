#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/sql_session.h"
#include "server/sqlite_sync.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pp {

class WalCheckpointer;

// A SQLite connection in WAL mode with a cache of prepared statements. Write transactions of all
// sessions sharing `writeLock` are serialised in-process (cheaper than SQLite's busy retries);
// other processes are waited for through the busy timeout. With a `checkpointer` (which shares
// `writeLock`), commits leave the log's checkpoints to it; without one, SQLite checkpoints inside
// the commits.
class SqliteSession : public SqlSession {
 public:
  SqliteSession(const std::string& path, SqliteSync sync, std::shared_ptr<std::mutex> writeLock,
                std::shared_ptr<WalCheckpointer> checkpointer = nullptr);
  ~SqliteSession() override;
  SqliteSession(const SqliteSession&) = delete;
  SqliteSession& operator=(const SqliteSession&) = delete;

  SqlDialect Dialect() const override { return SqlDialect::kSqlite; }
  std::vector<SqlRow> Run(std::string_view sql, std::span<const SqlValue> params) override;
  void BeginWrite() override;
  void Commit() override;
  void Rollback() override;
  bool Broken() const override { return false; }

 private:
  sqlite3_stmt* Prepare(std::string_view sql);
  void Execute(const char* sql);
  [[noreturn]] void Fail(const std::string& what) const;

  // Released after the connection closes: its commits report to the checkpointer.
  std::shared_ptr<WalCheckpointer> checkpointer_;
  sqlite3* db_ = nullptr;
  std::shared_ptr<std::mutex> writeLock_;
  std::unique_lock<std::mutex> writing_;
  // Looked up by the caller's text without copying it.
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
      return std::hash<std::string_view>{}(text);
    }
  };
  std::unordered_map<std::string, sqlite3_stmt*, TextHash, std::equal_to<>> statements_;
};

}  // namespace pp
