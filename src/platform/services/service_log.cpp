/*
 * Appends one JSON line per Write and counts bytes to decide when to rotate. The constructor and
 * Rotate both open the file and take the count from its end; if opening fails, file_ stays null
 * and Write drops its input.
 */
#include "platform/services/service_log.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/log/log.h"

namespace pp {

ServiceLog::ServiceLog(const std::filesystem::path& file, long rotateBytes)
    : path_(file), rotateBytes_(rotateBytes) {
  std::error_code ec;
  // A failure here is not checked, since the open below then fails and logs it.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  file_ = std::fopen(file.c_str(), "a");
  if (!file_) {
    Log("Services: cannot open " + file.string() + "; service calls are not recorded");
    return;
  }
  // Counts what earlier runs left, so the size limit holds across restarts.
  std::fseek(file_, 0, SEEK_END);
  size_ = std::ftell(file_);
}

void ServiceLog::Rotate() {
  std::fclose(file_);
  file_ = nullptr;
  const std::string base = path_.string();
  std::error_code ec;
  // This must come first, or the next rename would overwrite ".1" before it is kept. Its error is
  // ignored because ".1" does not exist at the first rotation.
  std::filesystem::rename(base + ".1", base + ".2", ec);  // the oldest kept is replaced
  ec.clear();
  std::filesystem::rename(base, base + ".1", ec);
  if (ec) {
    Log("Services: cannot rotate " + base + ": " + ec.message() + "; it grows on");
    rotateBytes_ = std::numeric_limits<long>::max();  // said once, not at every call
  }
  file_ = std::fopen(path_.c_str(), "a");
  if (!file_) {
    Log("Services: cannot open " + base + "; service calls are not recorded");
    return;
  }
  std::fseek(file_, 0, SEEK_END);
  size_ = std::ftell(file_);
}

ServiceLog::~ServiceLog() {
  if (file_) std::fclose(file_);
}

void ServiceLog::Write(std::string_view service, std::string_view operation,
                       const ServiceJson& args) {
  if (!file_) return;
  ServiceJson line;
  line["service"] = service;
  line["operation"] = operation;
  line["args"] = args.is_null() ? ServiceJson::object() : args;
  std::string text = line.dump(-1, ' ', false, ServiceJson::error_handler_t::replace);
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), file_);
  std::fflush(file_);
  size_ += static_cast<long>(text.size());
  // Checked after writing, so the line that crosses the limit stays whole in the old file.
  if (size_ >= rotateBytes_) Rotate();
}

}  // namespace pp
