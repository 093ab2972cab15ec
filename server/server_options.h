#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "server/access_log.h"
#include "server/client_address.h"
#include "server/site_pages.h"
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
  AccessLogFormat accessLogFormat = AccessLogFormat::kPlain;
  std::string serverLog = "-";  // "-": standard error
  std::string portFile;         // the bound port is written here once listening
  int readTimeoutSeconds = 5;
  int keepAliveSeconds = 5;
  int requestDeadlineSeconds = 10;
  std::size_t maxBodyBytes = 16 * 1024;
  int maxConnections = 1024;
  int maxConnectionsPerAddress = 64;
  std::size_t connectionMemoryBytes = 32 * 1024;
  double postRate = 10;  // posts per second and client address; 0: no limit
  int postBurst = 50;
  // Reverse proxies whose forwarding header names the client (--trusted-proxy, --forwarded-header).
  TrustedProxies proxies;
  // Who runs the server and where the game is downloaded, for the privacy and store pages.
  SiteSettings site;

  // "avatar-import", "admin", "backup", "restore" or "migrate", or empty for serving.
  std::string command;
  std::vector<std::string> arguments;
  // backup --to, restore --from, migrate --from --to.
  std::string copyFrom;
  std::string copyTo;
  bool help = false;
  bool version = false;
  // With --print-config: the effective settings in the config file's own form, secrets masked.
  std::string printedConfig;

  std::string AvatarsFolder() const;
  std::string ArtFolder() const;
  std::string PlayFolder() const;
};

// The config file read when --config is not given: /etc/pulp-scores/pulp-scores.conf for an
// installed server (under /usr), none for one run from a build tree.
std::string DefaultConfigFile();

// Parses the command line, the PULP_SCORES_* environment and the config file (--config, or
// PULP_SCORES_CONFIG). A setting given in several places takes the first of: flag, environment,
// file, default. Throws std::invalid_argument with a message for the user.
ServerOptions ParseServerOptions(int argc, const char* const* argv);
// The environment variable of a long option: "post-rate" -> "PULP_SCORES_POST_RATE".
std::string OptionEnvironmentName(const std::string& longName);
// `db` with any password in it replaced by "***".
std::string MaskDbPassword(const std::string& db);
// The usage text, with every option and its default.
std::string ServerUsage();
// "pulp-scores VERSION (commit COMMIT)".
std::string ServerVersion();

}  // namespace pp
