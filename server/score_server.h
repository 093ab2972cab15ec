#pragma once

#include <memory>

#include "server/access_log.h"
#include "server/avatar_folder.h"
#include "server/request_metrics.h"
#include "server/score_protocol.h"
#include "server/server_options.h"

namespace httplib {
class Server;
}

namespace pp {

// The HTTP face of the score server: the three form endpoints, the avatar folder, the leaderboard
// page, /healthz and /metrics, with one access-log line per request.
class ScoreServer {
 public:
  ScoreServer(const ServerOptions& options, ScoreStore& store, AccessLog& log);
  ~ScoreServer();

  // Binds the listening socket; returns the port, or -1 when binding fails.
  int Bind();
  // Serves until Stop(); requests already being handled are finished first.
  bool Run();
  // Safe to call from any thread.
  void Stop();
  bool IsRunning() const;

 private:
  void Route();
  void Observe();

  const ServerOptions& options_;
  ScoreStore& store_;
  AccessLog& log_;
  ScoreProtocol protocol_;
  AvatarFolder avatars_;
  RequestMetrics metrics_;
  std::unique_ptr<httplib::Server> http_;
};

}  // namespace pp
