/*
 * Turns each answered request into one line of text and appends it to a file or to standard
 * output. Write builds the line on the calling thread and puts it into a stdio buffer under the
 * mutex, and a background thread flushes that buffer at intervals. Reopen swaps the file under the
 * same mutex, and the destructor stops the thread before it lets go of the file.
 */
#include "server/access_log.h"

#include <chrono>
#include <ctime>

#include "server/server_log.h"

namespace pp {
namespace {

// A space is escaped too, since spaces separate the fields: "a b" becomes a\x20b, and a newline
// becomes \x0a. Without the unsigned cast, bytes from 0x80 up could give negative indexes into
// kHex.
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

// An empty field is "-", as the Combined Log Format writes it.
void AppendField(std::string& out, std::string_view text) {
  if (text.empty()) {
    out += '-';
  } else {
    AppendEscaped(out, text);
  }
}

// "[30/Dec/2026:23:10:05 +0000]"
std::string CombinedTime() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  // Spelled out here because strftime's %b would follow the process locale.
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char out[40];
  std::snprintf(out, sizeof out, "[%02d/%s/%04d:%02d:%02d:%02d +0000]", utc.tm_mday,
                kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
  return out;
}

std::string PlainLine(const HttpRequest& request, int status, size_t bytes, double seconds) {
  std::string line = UtcTimestamp();
  line += ' ';
  AppendEscaped(line, request.peer);
  line += " \"";
  AppendEscaped(line, request.method);
  line += ' ';
  AppendEscaped(line, request.path);
  char tail[64];
  std::snprintf(tail, sizeof tail, "\" %d %zu %.3fms\n", status, bytes, seconds * 1e3);
  line += tail;
  return line;
}

std::string CombinedLine(const HttpRequest& request, int status, size_t bytes) {
  std::string line;
  AppendField(line, request.peer);
  line += " - - ";
  line += CombinedTime();
  line += " \"";
  AppendEscaped(line, request.method);
  line += ' ';
  // A request without a target is logged by its path, so this field is filled whenever either is
  // known.
  AppendEscaped(line, request.target.empty() ? request.path : request.target);
  line += ' ';
  AppendField(line, request.version);
  line += "\" " + std::to_string(status) + ' ';
  line += bytes == 0 ? "-" : std::to_string(bytes);
  line += " \"";
  AppendField(line, request.referer);
  line += "\" \"";
  AppendField(line, request.userAgent);
  line += "\"\n";
  return line;
}

std::FILE* OpenForAppend(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "a");
  // setvbuf has to come before any other operation on the stream.
  if (file) std::setvbuf(file, nullptr, _IOFBF, 1 << 16);
  return file;
}

}  // namespace

AccessLog::AccessLog(const std::string& target, AccessLogFormat format)
    : target_(target), format_(format), writes_(target != "off") {
  if (target == "-") {
    file_ = stdout;
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
  } else if (target != "off") {
    file_ = OpenForAppend(target);
    owned_ = true;
    ok_ = file_ != nullptr;
  }
  // Started last, when file_ is settled. With "off" or a failed open no thread runs, and the
  // destructor has none to join.
  if (file_) flusher_ = std::thread([this] { FlushLoop(); });
}

AccessLog::~AccessLog() {
  if (flusher_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    // Joined before the file is closed, or FlushLoop could flush a closed stream.
    flusher_.join();
  }
  if (owned_ && file_) {
    std::fclose(file_);
  } else if (file_) {
    std::fflush(file_);
  }
}

void AccessLog::FlushLoop() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    // The wait releases the mutex, so Write can go on meanwhile; the flush below holds it again,
    // which keeps Reopen from closing the file under it.
    wake_.wait_for(lock, kFlushEvery, [this] { return stopping_; });
    if (unflushed_ && file_) std::fflush(file_);
    unflushed_ = false;
  }
}

bool AccessLog::Reopen() {
  if (!owned_) return true;
  // Opened before the lock is taken, so writers don't wait for it and a failure leaves file_ as it
  // was.
  std::FILE* file = OpenForAppend(target_);
  if (!file) {
    Log(LogLevel::kError, "cannot reopen the access log %s (writing on to the old file)",
        target_.c_str());
    return false;
  }
  std::lock_guard lock(mutex_);
  // Closing writes the lines still buffered to the old file, so none are lost in the swap.
  std::fclose(file_);
  file_ = file;
  return true;
}

void AccessLog::Write(const HttpRequest& request, int status, size_t bytes, double seconds) {
  if (!writes_) return;
  const std::string line = format_ == AccessLogFormat::kCombined
                               ? CombinedLine(request, status, bytes)
                               : PlainLine(request, status, bytes, seconds);
  // The line is already built here, so the lock covers just the copy into the buffer and whole
  // lines never mix.
  std::lock_guard lock(mutex_);
  if (file_) std::fwrite(line.data(), 1, line.size(), file_);
  unflushed_ = true;
}

}  // namespace pp
