#pragma once
// The desktop services' record of calls: one JSON object a line,
// {"service": ..., "operation": ..., "args": {...}}, appended to a file and flushed at once.
// Past a size the file is rotated: FILE becomes FILE.1, FILE.1 becomes FILE.2, the oldest goes.
#include <cstdio>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace pp {

using ServiceJson = nlohmann::ordered_json;

class ServiceLog {
 public:
  // Appends to `file`, creating its folder. A file that cannot be opened gets one log line and
  // the record is then dropped; the services keep working.
  static constexpr long kRotateBytes = 1 << 20;
  explicit ServiceLog(const std::filesystem::path& file, long rotateBytes = kRotateBytes);
  ~ServiceLog();
  ServiceLog(const ServiceLog&) = delete;
  ServiceLog& operator=(const ServiceLog&) = delete;

  // Texts that are not valid UTF-8 are written with replacement characters.
  void Write(std::string_view service, std::string_view operation, const ServiceJson& args);

 private:
  void Rotate();

  std::filesystem::path path_;
  long rotateBytes_;
  long size_ = 0;
  std::FILE* file_ = nullptr;
};

}  // namespace pp
