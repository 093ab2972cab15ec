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
  bool version = false;
};

// Parses argv; false with `error` on an unknown option, a missing value, or a value that is
// malformed or out of range (--seed 0 to 2^64 - 1, --frames 0 to the largest long).
bool ParseAppOptions(int argc, char** argv, AppOptions& out, std::string* error);
std::string AppUsage();
// "pulp-parade VERSION (commit COMMIT)".
std::string AppVersion();
// What to print after a wrong command line: its one message and where the help is.
std::string AppUsageError(const std::string& error);

}  // namespace pp
