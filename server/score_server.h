#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "server/access_log.h"
#include "server/art_pictures.h"
#include "server/avatar_folder.h"
#include "server/http_daemon.h"
#include "server/play_files.h"
#include "server/post_batcher.h"
#include "server/post_outcomes.h"
#include "server/post_rate_limit.h"
#include "server/request_metrics.h"
#include "server/score_protocol.h"
#include "server/server_options.h"
#include "server/site_pages.h"
#include "server/work_pool.h"

namespace pp {

// The HTTP face of the score server: the three form endpoints, the avatar folder, the
// leaderboard page with its pictures, the privacy and store pages, /healthz and /metrics, with
// one access-log line per answered request. Posts are committed by a PostBatcher while their
// connection waits without holding a thread.
class ScoreServer : public HttpHandler {
 public:
  // How long SIGTERM waits for requests in flight (their answers pending a commit are always
  // waited for).
  static constexpr std::chrono::seconds kDrainTime{10};
  // How long after a failed commit /healthz tries a write of its own.
  static constexpr std::chrono::seconds kWriteProbeAfter{5};

  ScoreServer(const ServerOptions& options, ScoreStore& store, AccessLog& log);
  ~ScoreServer() override;

  // Binds and starts serving; returns the port, or -1 with the reason in `error`.
  int Start(std::string& error);
  // Blocks until Stop(), then finishes the requests in flight and closes every connection.
  void Run();
  // Safe to call from any thread, also before Run().
  void Stop();

  void Handle(const HttpRequest& request, HttpReply reply) override;
  void Started() override;
  void Finished(const HttpRequest& request, bool answered, int status, std::size_t bytes,
                double seconds) override;

 private:
  struct PendingPost;

  void HandlePost(const HttpRequest& request, HttpReply& reply);
  void HandleTransfer(std::string_view endpoint, const HttpRequest& request, HttpReply& reply);
  void SubmitPost(const std::shared_ptr<PendingPost>& pending, int attempt, bool slowChecks);
  HttpResponse HandleGet(const HttpRequest& request);
  HttpResponse Health();
  HttpResponse Page(const HttpRequest& request);

  const ServerOptions& options_;
  ScoreStore& store_;
  AccessLog& log_;
  ScoreProtocol protocol_;
  AvatarFolder avatars_;
  ArtPictures art_;
  PlayFiles play_;
  SitePages site_;
  RequestMetrics metrics_;
  PostOutcomes postOutcomes_;
  PostRateLimit postRate_;
  // Guessing transfer codes: a few claims at once, then one every 5 s, per address and per
  // claiming device.
  PostRateLimit claimRate_{0.2, 5};
  PostRateLimit claimDeviceRate_{0.2, 5};
  std::atomic<bool> healthy_{true};
  // Why the last commit failed, and when; empty while writes succeed.
  std::mutex writeMutex_;
  std::string writeFailure_;
  std::chrono::steady_clock::time_point writeFailedAt_;
  void WriteOutcome(const StoreError* failure);
  // Declared before the daemon, which waits for pending posts when it stops; the checks feed the
  // batcher, so they stop first.
  std::unique_ptr<PostBatcher> batcher_;
  // The checks of stretched token digests, and the transfer codes, off the request threads.
  std::unique_ptr<WorkPool> postChecks_;
  std::unique_ptr<HttpDaemon> daemon_;

  std::mutex stopMutex_;
  std::condition_variable stopWake_;
  bool stopRequested_ = false;
};

}  // namespace pp
