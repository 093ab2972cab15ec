/*
 * Writes one line per request to stdout, to a file opened for appending, or nowhere, as the target
 * string chooses. Each line is put together in a local string, with the client's text escaped, and
 * only the final write takes the lock, so threads do not mix their lines.
 */
#include "server/access_log.h"

#include <chrono>
#include <ctime>

namespace pp {
namespace {

// Blanks, quotes, backslashes, control and non-ASCII bytes become \x and two hex digits, so a
// request cannot forge a line or a field: a newline is written as \x0a.
void AppendEscaped(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x21 || byte > 0x7E || c == '"' || c == '\\') {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
}

std::string UtcTimestamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char buffer[32];
  const size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &utc);
  char out[48];
  std::snprintf(out, sizeof out, "%.*s.%03dZ", static_cast<int>(n), buffer,
                static_cast<int>(millis));
  return out;
}

}  // namespace

AccessLog::AccessLog(const std::string& target) {
  if (target == "-") {
    file_ = stdout;
  } else if (target != "off") {
    file_ = std::fopen(target.c_str(), "a");
    // Marks the file for closing in the destructor; stdout is never marked and stays open.
    owned_ = true;
    // When opening fails, file_ stays null and Write drops its lines.
    ok_ = file_ != nullptr;
  }
  // Line buffering hands each entry over at its newline instead of waiting for a full buffer.
  if (file_) std::setvbuf(file_, nullptr, _IOLBF, 1 << 16);
}

AccessLog::~AccessLog() {
  if (owned_ && file_) std::fclose(file_);
}

void AccessLog::Write(std::string_view peer, std::string_view method, std::string_view path,
                      int status, size_t bytes, double seconds) {
  if (!file_) return;
  std::string line = UtcTimestamp();
  line += ' ';
  AppendEscaped(line, peer);
  line += " \"";
  AppendEscaped(line, method);
  line += ' ';
  AppendEscaped(line, path);
  char tail[64];
  std::snprintf(tail, sizeof tail, "\" %d %zu %.3fms\n", status, bytes, seconds * 1e3);
  line += tail;
  std::lock_guard lock(mutex_);
  std::fwrite(line.data(), 1, line.size(), file_);
}

}  // namespace pp
