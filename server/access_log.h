#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "server/http_daemon.h"

namespace pp {

enum class AccessLogFormat {
  // "TIME PEER "METHOD PATH" STATUS BYTES DURATIONms"
  kPlain,
  // The Combined Log Format log analysers and fail2ban read:
  // PEER - - [DD/Mon/YYYY:HH:MM:SS +0000] "METHOD TARGET VERSION" STATUS BYTES "REFERER" "AGENT"
  kCombined,
};

// One line per answered request. Bytes outside printable ASCII, quotes and backslashes in what
// the client sent are written as \xNN, so a client cannot forge or break log lines. Lines are
// gathered in memory and written out every kFlushEvery (and when the buffer fills, the log is
// reopened or closed): one write per line would cost every request a system call, and the
// request threads would queue on the file's lock.
class AccessLog {
 public:
  // "-" writes to standard output, "off" nowhere, anything else appends to that file.
  AccessLog(const std::string& target, AccessLogFormat format);
  ~AccessLog();
  AccessLog(const AccessLog&) = delete;
  AccessLog& operator=(const AccessLog&) = delete;

  bool ok() const { return ok_; }
  // Opens the file again by its name (after logrotate moved it). On failure the lines go on to
  // the old file and false is returned.
  bool Reopen();
  void Write(const HttpRequest& request, int status, size_t bytes, double seconds);

  static constexpr std::chrono::milliseconds kFlushEvery{100};

 private:
  void FlushLoop();

  std::string target_;
  AccessLogFormat format_;
  bool writes_;
  std::FILE* file_ = nullptr;  // guarded by mutex_ once serving
  bool owned_ = false;
  bool ok_ = true;
  std::mutex mutex_;
  bool unflushed_ = false;  // guarded by mutex_
  bool stopping_ = false;
  std::condition_variable wake_;
  std::thread flusher_;
};

}  // namespace pp
