/*
 * Runs SQL over one libpq connection and reports failed statements as StoreError with a one-line
 * message. Run gets a statement name from Prepare, which prepares each distinct SQL text once,
 * then sends the parameters as text and reads the rows back as integers or strings. SQL without
 * parameters, such as the transaction commands, goes through Execute and Check. The name cache
 * lives exactly as long as the connection, because prepared statements belong to the connection
 * that made them.
 */
#include "server/pg_session.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstdio>
#include <memory>

#include "server/score_store.h"
#include "server/server_log.h"

namespace pp {
namespace {

constexpr Oid kInt2Oid = 21;
constexpr Oid kInt4Oid = 23;
constexpr Oid kInt8Oid = 20;

using ResultPtr = std::unique_ptr<PGresult, decltype(&PQclear)>;

// libpq gives a NULL column as empty text, so a NULL integer reads as 0 and a NULL text as an
// empty string.
SqlValue ReadValue(const PGresult* result, int row, int column) {
  const char* text = PQgetvalue(result, row, column);
  const Oid type = PQftype(result, column);
  if (type == kInt8Oid || type == kInt4Oid || type == kInt2Oid) {
    int64_t number = 0;
    std::from_chars(text, text + PQgetlength(result, row, column), number);
    return number;
  }
  return std::string(text, PQgetlength(result, row, column));
}

// PostgreSQL's messages run over several lines (an error, then DETAIL, HINT, LINE and a caret):
// the log takes one line per message, its lines joined with " | ".
std::string OneLine(std::string_view message) {
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) {
    message.remove_suffix(1);
  }
  std::string line;
  for (std::size_t at = 0; at < message.size(); ++at) {
    const char c = message[at];
    // Skips the CR of a CRLF pair so that the pair yields one separator, not two.
    if (c == '\r' && at + 1 < message.size() && message[at + 1] == '\n') continue;
    if (c == '\n' || c == '\r') {
      line += " | ";
    } else {
      line += c;
    }
  }
  return line;
}

void LogNotice(void* /*arg*/, const char* message) {
  Log(LogLevel::kInfo, "postgresql: %s", OneLine(message ? message : "").c_str());
}

}  // namespace

PgSession::PgSession(const std::string& conninfo) : conn_(PQconnectdb(conninfo.c_str())) {
  if (PQstatus(conn_) != CONNECTION_OK) {
    const std::string message = OneLine(PQerrorMessage(conn_));
    // A failed connection still has to be finished, and the destructor does not run when the
    // constructor throws. The message is copied first because libpq's text lives inside the
    // connection.
    PQfinish(conn_);
    throw StoreError("postgresql: cannot connect: " + message);
  }
  PQsetNoticeProcessor(conn_, &LogNotice, nullptr);
  Execute("SET client_encoding = 'UTF8'");
}

PgSession::~PgSession() {
  PQfinish(conn_);
}

bool PgSession::Broken() const {
  return PQstatus(conn_) != CONNECTION_OK;
}

void PgSession::Check(PGresult* result, const std::string& what, int okA, int okB) const {
  // Takes ownership before the status is read, so the throw frees the result too. A null result
  // reads as a fatal error and throws.
  ResultPtr owned(result, &PQclear);
  const int status = PQresultStatus(result);
  if (status != okA && status != okB) {
    throw StoreError(OneLine("postgresql: " + what + ": " + PQerrorMessage(conn_)));
  }
}

void PgSession::Execute(const char* sql) {
  Check(PQexec(conn_, sql), sql, PGRES_COMMAND_OK, PGRES_TUPLES_OK);
}

const std::string& PgSession::Prepare(std::string_view sql, int paramCount) {
  std::string key(sql);
  if (auto it = statementNames_.find(key); it != statementNames_.end()) return it->second;
  std::string name("s");
  // Names follow the cache size: s0, s1, s2. An entry is added only after the server accepted the
  // statement and none is removed, so a name is not reused for other SQL.
  name.append(std::to_string(statementNames_.size()));
  Check(PQprepare(conn_, name.c_str(), key.c_str(), paramCount, nullptr), "prepare " + key,
        PGRES_COMMAND_OK, PGRES_COMMAND_OK);
  return statementNames_.emplace(std::move(key), std::move(name)).first->second;
}

std::vector<SqlRow> PgSession::Run(std::string_view sql, std::span<const SqlValue> params) {
  const std::string& name = Prepare(sql, static_cast<int>(params.size()));
  std::vector<std::string> texts;
  std::vector<const char*> values;
  // Without the reserve, a growing vector would move its strings and leave the pointers in
  // `values` dangling.
  texts.reserve(params.size());
  for (const SqlValue& param : params) {
    if (const auto* number = std::get_if<int64_t>(&param)) {
      texts.push_back(std::to_string(*number));
    } else {
      texts.push_back(std::get<std::string>(param));
    }
    values.push_back(texts.back().c_str());
  }
  ResultPtr result(PQexecPrepared(conn_, name.c_str(), static_cast<int>(values.size()),
                                  values.data(), nullptr, nullptr, 0),
                   &PQclear);
  const int status = PQresultStatus(result.get());
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
    std::string message("postgresql: ");
    message.append(sql).append(": ").append(PQerrorMessage(conn_));
    throw StoreError(OneLine(message));
  }
  std::vector<SqlRow> rows(PQntuples(result.get()));
  const int columns = PQnfields(result.get());
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    rows[r].reserve(columns);
    for (int c = 0; c < columns; ++c) rows[r].push_back(ReadValue(result.get(), r, c));
  }
  return rows;
}

void PgSession::BeginWrite() {
  Execute("BEGIN");
}

void PgSession::Commit() {
  try {
    Execute("COMMIT");
  } catch (...) {
    Rollback();
    throw;
  }
}

void PgSession::Rollback() {
  // The result is dropped unchecked, so a failing ROLLBACK does not replace the error that Commit
  // is about to rethrow.
  PQclear(PQexec(conn_, "ROLLBACK"));
}

}  // namespace pp
