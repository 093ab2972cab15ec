#pragma once
// The desktop services' record of calls: one JSON object a line,
// {"service": ..., "operation": ..., "args": {...}}, appended to a file and flushed at once.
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
  explicit ServiceLog(const std::filesystem::path& file);
  ~ServiceLog();
  ServiceLog(const ServiceLog&) = delete;
  ServiceLog& operator=(const ServiceLog&) = delete;

  // Texts that are not valid UTF-8 are written with replacement characters.
  void Write(std::string_view service, std::string_view operation, const ServiceJson& args);

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace pp
