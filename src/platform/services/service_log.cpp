/*
 * Appends each service call to a file as one line of JSON, or does nothing when the file could not
 * be opened.
 */
#include "platform/services/service_log.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/log/log.h"

namespace pp {

ServiceLog::ServiceLog(const std::filesystem::path& file) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  file_ = std::fopen(file.c_str(), "a");
  if (!file_) Log("Services: cannot open " + file.string() + "; service calls are not recorded");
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
  // The indent of -1 keeps the object on one line, and line breaks inside texts are escaped, so
  // one record stays one line.
  std::string text = line.dump(-1, ' ', false, ServiceJson::error_handler_t::replace);
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), file_);
  std::fflush(file_);
}

}  // namespace pp
