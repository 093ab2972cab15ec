#pragma once
// Command-line options of pulp-parade.
#include <optional>
#include <string>

#include "app/engine_host.h"

namespace pp {

struct AppOptions {
  HostOptions host;
  bool headless = false;
  bool autoplay = false;
  std::optional<long> frames;
  std::optional<std::string> script;  // a file, or "-" for standard input
  bool help = false;
};

// Parses argv; false with `error` on an unknown or malformed option.
bool ParseAppOptions(int argc, char** argv, AppOptions& out, std::string* error);
extern const char* const kUsage;

}  // namespace pp
