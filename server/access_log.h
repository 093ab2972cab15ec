#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace pp {

// One line per request: time, peer, method, path, status, body bytes and duration. Bytes of the
// path outside printable ASCII are written as \xNN, so a client cannot forge or break log lines.
class AccessLog {
 public:
  // "-" writes to standard output, "off" nowhere, anything else appends to that file.
  explicit AccessLog(const std::string& target);
  ~AccessLog();
  AccessLog(const AccessLog&) = delete;
  AccessLog& operator=(const AccessLog&) = delete;

  bool ok() const { return ok_; }
  void Write(std::string_view peer, std::string_view method, std::string_view path, int status,
             size_t bytes, double seconds);

 private:
  std::FILE* file_ = nullptr;
  bool owned_ = false;
  bool ok_ = true;
  std::mutex mutex_;
};

}  // namespace pp
