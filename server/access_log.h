#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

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
// the client sent are written as \xNN, so a client cannot forge or break log lines.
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

 private:
  std::string target_;
  AccessLogFormat format_;
  bool writes_;
  std::FILE* file_ = nullptr;  // guarded by mutex_ once serving
  bool owned_ = false;
  bool ok_ = true;
  std::mutex mutex_;
};

}  // namespace pp
