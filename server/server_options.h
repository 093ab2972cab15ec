#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "server/sqlite_session.h"

namespace pp {

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 8088;  // 0 picks a free port (see portFile)
  int threads = 4;
  std::string dataDir = "scores-data";
  std::string avatarsDir;  // empty: <dataDir>/avatars
  std::string db = "sqlite";
  SqliteSync sync = SqliteSync::kNormal;
  std::string accessLog = "-";
  std::string portFile;  // the bound port is written here once listening
  int readTimeoutSeconds = 5;
  int keepAliveSeconds = 5;
  std::size_t maxBodyBytes = 16 * 1024;

  // "avatar-import" with its two arguments, or empty for serving.
  std::string command;
  std::vector<std::string> arguments;
  bool help = false;

  std::string AvatarsFolder() const;
};

// Parses the command line; throws std::invalid_argument with a message for the user.
ServerOptions ParseServerOptions(int argc, const char* const* argv);
extern const char* const kServerUsage;

}  // namespace pp
