#include "app/app_options.h"

#include <cstdlib>
#include <string_view>

#include "platform/device/clock.h"

namespace pp {

const char* const kUsage =
    "usage: pulp-parade [options]\n"
    "  --headless            run without a window or sound, at a fixed 1/60 s frame\n"
    "  --autoplay            a bot plays by tapping\n"
    "  --seed N              seed of the random source\n"
    "  --data-dir DIR        saved keys, device id, service log (default: "
    "~/.local/share/pulp-parade)\n"
    "  --date YYYY-MM-DD     the device's local date\n"
    "  --frames N            run N frames and exit\n"
    "  --script FILE|-       run driver commands from FILE or standard input, then exit\n"
    "  --score-server URL    base address of the score server\n"
    "  --config FILE         settings file (JSON) over the defaults\n"
    "  --assets DIR          content folder\n"
    "  --scene FILE          scene to load, relative to the content folder\n";

namespace {

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "pulp-parade";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "pulp-parade";
  return "pulp-parade-data";
}

bool ParseLong(std::string_view s, long* out) {
  char* end = nullptr;
  std::string copy(s);
  long v = std::strtol(copy.c_str(), &end, 10);
  if (copy.empty() || *end != '\0') return false;
  *out = v;
  return true;
}

}  // namespace

bool ParseAppOptions(int argc, char** argv, AppOptions& o, std::string* error) {
  o.host = HostOptions::Defaults();
  o.host.dataDir = DefaultDataDir();
  std::optional<std::filesystem::path> config;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    auto value = [&](std::string_view name) -> const char* {
      if (i + 1 >= argc) {
        *error = std::string(name) + " needs a value";
        return nullptr;
      }
      return argv[++i];
    };
    long n = 0;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--seed") {
      const char* v = value(a);
      if (!v || !ParseLong(v, &n)) return *error = "--seed needs a whole number", false;
      o.host.seed = static_cast<uint64_t>(n);
    } else if (a == "--data-dir") {
      const char* v = value(a);
      if (!v) return false;
      o.host.dataDir = v;
    } else if (a == "--date") {
      const char* v = value(a);
      LocalDateTime d;
      if (!v || !ParseDate(v, d)) return *error = "--date needs YYYY-MM-DD", false;
      o.host.date = std::array<int, 3>{d.year, d.month, d.day};
    } else if (a == "--frames") {
      const char* v = value(a);
      if (!v || !ParseLong(v, &n) || n < 0) return *error = "--frames needs a whole number", false;
      o.frames = n;
    } else if (a == "--script") {
      const char* v = value(a);
      if (!v) return false;
      o.script = v;
    } else if (a == "--score-server") {
      const char* v = value(a);
      if (!v) return false;
      o.host.settings["scoreServer"] = v;
    } else if (a == "--config") {
      const char* v = value(a);
      if (!v) return false;
      config = v;
    } else if (a == "--assets") {
      const char* v = value(a);
      if (!v) return false;
      o.host.assetsDir = v;
    } else if (a == "--scene") {
      const char* v = value(a);
      if (!v) return false;
      o.host.scene = v;
    } else {
      *error = "unknown option " + std::string(a);
      return false;
    }
  }
  o.host.headless = o.headless;
  if (config) o.host.settings["configFile"] = config->string();
  if (o.autoplay) o.host.extraComponents.push_back("AutoPlayer");
  return true;
}

}  // namespace pp
