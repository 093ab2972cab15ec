#include "server/server_options.h"

#include <charconv>
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace pp {
namespace {

int ParseNumber(std::string_view text, int low, int high, const std::string& option) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    throw std::invalid_argument(option + " wants a number from " + std::to_string(low) + " to " +
                                std::to_string(high));
  }
  return value;
}

// "HOST:PORT" or "[IPV6]:PORT".
void ParseListen(const std::string& text, ServerOptions& options) {
  const auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) {
    throw std::invalid_argument("--listen wants HOST:PORT");
  }
  std::string host = text.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  options.host = host;
  options.port = ParseNumber(std::string_view(text).substr(colon + 1), 0, 65535, "--listen");
}

}  // namespace

const char* const kServerUsage =
    "usage: pulp-scores [options]\n"
    "       pulp-scores avatar-import DEVICE_ID PICTURE.jpg [--data-dir DIR | --avatars DIR]\n"
    "options:\n"
    "  --listen HOST:PORT   address to serve on (default 127.0.0.1:8088; port 0 picks one)\n"
    "  --threads N          request threads, one per open connection (default 4)\n"
    "  --data-dir DIR       data folder for the SQLite file and avatars (default scores-data)\n"
    "  --avatars DIR        avatar pictures folder (default DATA_DIR/avatars)\n"
    "  --db SPEC            sqlite (default), sqlite:PATH or postgresql://...\n"
    "  --sync normal|full   SQLite commit: survive a process kill (normal) or a power loss\n"
    "  --access-log TARGET  - (standard output, default), off, or a file to append to\n"
    "  --port-file PATH     write the bound port to PATH once listening\n"
    "  --read-timeout S     seconds a client may stay silent mid-request (default 5)\n"
    "  --keep-alive S       seconds an idle connection is kept (default 5)\n"
    "  --max-body BYTES     largest request body accepted (default 16384)\n";

std::string ServerOptions::AvatarsFolder() const {
  if (!avatarsDir.empty()) return avatarsDir;
  return (std::filesystem::path(dataDir) / "avatars").string();
}

ServerOptions ParseServerOptions(int argc, const char* const* argv) {
  ServerOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(arg + " wants a value");
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--listen") {
      ParseListen(value(), options);
    } else if (arg == "--threads") {
      options.threads = ParseNumber(value(), 1, 1024, arg);
    } else if (arg == "--data-dir") {
      options.dataDir = value();
    } else if (arg == "--avatars") {
      options.avatarsDir = value();
    } else if (arg == "--db") {
      options.db = value();
    } else if (arg == "--sync") {
      const std::string mode = value();
      if (mode != "normal" && mode != "full") throw std::invalid_argument("--sync normal|full");
      options.sync = mode == "full" ? SqliteSync::kFull : SqliteSync::kNormal;
    } else if (arg == "--access-log") {
      options.accessLog = value();
    } else if (arg == "--port-file") {
      options.portFile = value();
    } else if (arg == "--read-timeout") {
      options.readTimeoutSeconds = ParseNumber(value(), 1, 3600, arg);
    } else if (arg == "--keep-alive") {
      options.keepAliveSeconds = ParseNumber(value(), 0, 3600, arg);
    } else if (arg == "--max-body") {
      options.maxBodyBytes = ParseNumber(value(), 256, 64 << 20, arg);
    } else if (arg.starts_with("-")) {
      throw std::invalid_argument("unknown option " + arg);
    } else if (options.command.empty() && arg == "avatar-import") {
      options.command = arg;
    } else if (options.command == "avatar-import") {
      options.arguments.push_back(arg);
    } else {
      throw std::invalid_argument("unexpected argument " + arg);
    }
  }
  if (options.command == "avatar-import" && options.arguments.size() != 2) {
    throw std::invalid_argument("avatar-import wants DEVICE_ID and PICTURE");
  }
  return options;
}

}  // namespace pp
