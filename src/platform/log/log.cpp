/*
 * Sends each line, under one shared mutex, to standard error unless it is a trace, then to the
 * open log file and the sink, so lines from several threads never mix.
 */
#include "platform/log/log.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>

namespace pp {
namespace {

struct LogState {
  std::mutex mutex;
  std::ofstream file;
  std::function<void(std::string_view)> sink;
};

LogState& State() {
  static LogState state;
  return state;
}

void Write(std::string_view line, bool toStandardError) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (toStandardError) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (s.file.is_open()) {
    s.file << line << '\n';
    // Flushed per line, so the file already holds the latest lines if the process dies.
    s.file.flush();
  }
  if (s.sink) s.sink(line);
}

}  // namespace

void Log(std::string_view line) {
  Write(line, true);
}

void LogTrace(std::string_view line) {
  Write(line, false);
}

void SetLogFile(const std::filesystem::path& file) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file.is_open()) s.file.close();
  if (file.empty()) return;
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  s.file.open(file, std::ios::app);
  if (!s.file.is_open()) {
    // Written directly, because Log would lock the mutex already held here.
    std::string msg =
        "Cannot open log file " + file.string() + "; logging to standard error only\n";
    std::fwrite(msg.data(), 1, msg.size(), stderr);
  }
}

void SetLogSink(std::function<void(std::string_view)> sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Write runs the sink under this lock, so the old sink is no longer running once this returns.
  s.sink = std::move(sink);
}

}  // namespace pp
