#include "server/server_log.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

namespace pp {
namespace {

struct LogTarget {
  std::mutex mutex;
  std::FILE* file = stderr;
  std::string path;  // empty: standard error
  bool journal = StreamIsJournal(std::getenv("JOURNAL_STREAM"), STDERR_FILENO);
};

LogTarget& Target() {
  static LogTarget target;
  return target;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::kError:
      return "error";
    case LogLevel::kWarning:
      return "warning";
    case LogLevel::kInfo:
      break;
  }
  return "info";
}

// syslog priorities: err, warning, info.
int Priority(LogLevel level) {
  switch (level) {
    case LogLevel::kError:
      return 3;
    case LogLevel::kWarning:
      return 4;
    case LogLevel::kInfo:
      break;
  }
  return 6;
}

std::FILE* OpenForAppend(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "a");
  if (file) std::setvbuf(file, nullptr, _IOLBF, 1 << 16);
  return file;
}

}  // namespace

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

bool StreamIsJournal(const char* journalStream, int fd) {
  if (journalStream == nullptr) return false;
  unsigned long long device = 0;
  unsigned long long inode = 0;
  char end = 0;
  if (std::sscanf(journalStream, "%llu:%llu%c", &device, &inode, &end) != 2) return false;
  struct stat status {};
  if (fstat(fd, &status) != 0) return false;
  return status.st_dev == device && status.st_ino == inode;
}

std::string FormatLogLine(LogLevel level, std::string_view message, bool journal) {
  // Appended piece by piece: gcc 12 at -O3 misreads `"<" + std::to_string(...)` as an
  // overlapping copy.
  std::string line;
  if (journal) {
    line += '<';
    line += static_cast<char>('0' + Priority(level));
    line += '>';
  } else {
    line += UtcTimestamp();
    line += ' ';
    line += LevelName(level);
    line += ' ';
  }
  // One record per line: a message never breaks the log's lines.
  for (const char c : message) line += c == '\n' || c == '\r' ? ' ' : c;
  line += '\n';
  return line;
}

bool OpenServerLog(const std::string& target) {
  LogTarget& log = Target();
  std::lock_guard lock(log.mutex);
  if (target == "-") {
    if (log.file != stderr) std::fclose(log.file);
    log.file = stderr;
    log.path.clear();
    log.journal = StreamIsJournal(std::getenv("JOURNAL_STREAM"), STDERR_FILENO);
    return true;
  }
  std::FILE* file = OpenForAppend(target);
  if (!file) return false;
  if (log.file != stderr) std::fclose(log.file);
  log.file = file;
  log.path = target;
  log.journal = false;
  return true;
}

bool ReopenServerLog() {
  LogTarget& log = Target();
  std::unique_lock lock(log.mutex);
  if (log.path.empty()) return true;
  std::FILE* file = OpenForAppend(log.path);
  if (!file) {
    const int error = errno;
    const std::string path = log.path;
    lock.unlock();
    Log(LogLevel::kError, "cannot reopen the server log %s: %s (writing on to the old file)",
        path.c_str(), std::strerror(error));
    return false;
  }
  std::fclose(log.file);
  log.file = file;
  return true;
}

void Log(LogLevel level, const char* format, ...) {
  char buffer[1024];
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  if (length < 0) return;
  LogTarget& log = Target();
  std::lock_guard lock(log.mutex);
  const std::string line = FormatLogLine(
      level, std::string_view(buffer, std::min<size_t>(length, sizeof buffer - 1)), log.journal);
  std::fwrite(line.data(), 1, line.size(), log.file);
  std::fflush(log.file);
}

}  // namespace pp
