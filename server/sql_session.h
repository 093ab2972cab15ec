#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pp {

using SqlValue = std::variant<int64_t, std::string>;
using SqlRow = std::vector<SqlValue>;

enum class SqlDialect { kSqlite, kPostgres };

// One database connection, used by one thread at a time. Statements are written with
// PostgreSQL-style placeholders ($1, $2, ...); integer columns come back as int64_t, all others as
// text. Every failure throws StoreError.
class SqlSession {
 public:
  virtual ~SqlSession() = default;

  virtual SqlDialect Dialect() const = 0;
  virtual std::vector<SqlRow> Run(std::string_view sql, std::span<const SqlValue> params) = 0;
  // A write transaction: at most one is open per database at a time within this process.
  virtual void BeginWrite() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
  // True when the connection is lost and must not be reused.
  virtual bool Broken() const = 0;
};

}  // namespace pp
