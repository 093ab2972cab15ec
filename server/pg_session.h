#pragma once

#include <string>
#include <unordered_map>

#include "server/sql_session.h"

using PGconn = struct pg_conn;
using PGresult = struct pg_result;

namespace pp {

// A PostgreSQL connection through libpq. Statements are prepared once per connection; parameters
// travel as bound text values, never spliced into the SQL.
class PgSession : public SqlSession {
 public:
  explicit PgSession(const std::string& conninfo);
  ~PgSession() override;
  PgSession(const PgSession&) = delete;
  PgSession& operator=(const PgSession&) = delete;

  SqlDialect Dialect() const override { return SqlDialect::kPostgres; }
  std::vector<SqlRow> Run(std::string_view sql, std::span<const SqlValue> params) override;
  void BeginWrite() override;
  void Commit() override;
  void Rollback() override;
  bool Broken() const override;

 private:
  const std::string& Prepare(std::string_view sql, int paramCount);
  void Execute(const char* sql);
  // Throws StoreError unless `result` has one of the two accepted statuses; frees it then.
  void Check(PGresult* result, const std::string& what, int okA, int okB) const;

  PGconn* conn_ = nullptr;
  std::unordered_map<std::string, std::string> statementNames_;
};

}  // namespace pp
