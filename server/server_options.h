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
  std::string artDir;      // empty: art/sprites beside the executable
  std::string playDir;     // empty: the browser build, build/web/play beside build/bin
  std::string db = "sqlite";
  SqliteSync sync = SqliteSync::kNormal;
  std::string accessLog = "-";
  std::string portFile;  // the bound port is written here once listening
  int readTimeoutSeconds = 5;
  int keepAliveSeconds = 5;
  int requestDeadlineSeconds = 10;
  std::size_t maxBodyBytes = 16 * 1024;
  int maxConnections = 1024;
  int maxConnectionsPerAddress = 64;
  std::size_t connectionMemoryBytes = 32 * 1024;
  double postRate = 10;  // posts per second and client address; 0: no limit
  int postBurst = 50;

  // "avatar-import" with its two arguments, or empty for serving.
  std::string command;
  std::vector<std::string> arguments;
  bool help = false;
  bool version = false;

  std::string AvatarsFolder() const;
  std::string ArtFolder() const;
  std::string PlayFolder() const;
};

// Parses the command line; throws std::invalid_argument with a message for the user.
ServerOptions ParseServerOptions(int argc, const char* const* argv);
// The usage text, with every option and its default.
std::string ServerUsage();
// "pulp-scores VERSION (commit COMMIT)".
std::string ServerVersion();

}  // namespace pp
