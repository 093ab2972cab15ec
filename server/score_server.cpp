#include "server/score_server.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>

#include "server/leaderboard_page.h"

namespace pp {
namespace {

constexpr const char* kText = "text/plain; charset=utf-8";
constexpr const char* kBase = "/Harrowmoor/Kestrelpaw/";

using Clock = std::chrono::steady_clock;
// Each request is handled start to end on one pool thread.
thread_local std::optional<Clock::time_point> requestStart;

// Query and url-encoded fields are in params; multipart fields arrive as files.
FormFields FieldsOf(const httplib::Request& req) {
  FormFields fields = req.params;
  for (const auto& [name, part] : req.files) fields.emplace(name, part.content);
  return fields;
}

void Reply(httplib::Response& res, const ProtocolAnswer& answer) {
  res.status = answer.status;
  res.set_content(answer.body, kText);
}

}  // namespace

ScoreServer::ScoreServer(const ServerOptions& options, ScoreStore& store, AccessLog& log)
    : options_(options),
      store_(store),
      log_(log),
      protocol_(store),
      avatars_(options.AvatarsFolder()),
      http_(std::make_unique<httplib::Server>()) {
  const int threads = options.threads;
  http_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  http_->set_tcp_nodelay(true);
  http_->set_read_timeout(options.readTimeoutSeconds);
  http_->set_write_timeout(options.readTimeoutSeconds);
  http_->set_keep_alive_timeout(options.keepAliveSeconds);
  http_->set_keep_alive_max_count(100);
  http_->set_payload_max_length(options.maxBodyBytes);
  Route();
  Observe();
}

ScoreServer::~ScoreServer() = default;

void ScoreServer::Route() {
  const std::string base = kBase;
  http_->Post(base + "PostScore.php", [this](const httplib::Request& req, httplib::Response& res) {
    Reply(res, protocol_.PostScore(FieldsOf(req)));
  });
  http_->Post(base + "GetScore.php", [this](const httplib::Request& req, httplib::Response& res) {
    Reply(res, protocol_.GetScore(FieldsOf(req)));
  });
  http_->Post(base + "GetMyScore.php", [this](const httplib::Request& req, httplib::Response& res) {
    Reply(res, protocol_.GetMyScore(FieldsOf(req)));
  });
  // The path is matched after percent-decoding, so encoded slashes and dots are caught too.
  http_->Get(base + R"(avatars/([^/]*)\.jpg)",
             [this](const httplib::Request& req, httplib::Response& res) {
               const auto picture = avatars_.Read(req.matches[1].str());
               if (!picture) {
                 res.status = 404;
                 res.set_content("Error: no such picture", kText);
                 return;
               }
               res.set_content(*picture, "image/jpeg");
             });
  http_->Get("/", [this](const httplib::Request&, httplib::Response& res) {
    try {
      res.set_content(LeaderboardPage::Render(store_), "text/html; charset=utf-8");
    } catch (const StoreError& error) {
      std::fprintf(stderr, "storage error: %s\n", error.what());
      res.status = 503;
      res.set_content("Error: storage unavailable", kText);
    }
  });
  http_->Get("/healthz", [this](const httplib::Request&, httplib::Response& res) {
    const bool healthy = store_.Healthy();
    res.status = healthy ? 200 : 503;
    res.set_content(healthy ? "ok\n" : "storage unavailable\n", kText);
  });
  http_->Get("/metrics", [this](const httplib::Request&, httplib::Response& res) {
    res.set_content(metrics_.Render(), "text/plain; version=0.0.4; charset=utf-8");
  });
}

void ScoreServer::Observe() {
  http_->set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
    requestStart = Clock::now();
    metrics_.Started();
    return httplib::Server::HandlerResponse::Unhandled;
  });
  http_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty()) res.set_content("Error: " + std::to_string(res.status), kText);
  });
  http_->set_exception_handler(
      [](const httplib::Request& req, httplib::Response& res, std::exception_ptr error) {
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          std::fprintf(stderr, "request %s failed: %s\n", req.path.c_str(), e.what());
        } catch (...) {
          std::fprintf(stderr, "request %s failed\n", req.path.c_str());
        }
        res.status = 500;
        res.set_content("Error: internal", kText);
      });
  http_->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    const bool started = requestStart.has_value();
    const double seconds =
        started ? std::chrono::duration<double>(Clock::now() - *requestStart).count() : 0.0;
    requestStart.reset();
    metrics_.Finished(RequestMetrics::EndpointOf(req.path), res.status, seconds, started);
    log_.Write(req.remote_addr, req.method, req.path, res.status, res.body.size(), seconds);
  });
}

int ScoreServer::Bind() {
  if (options_.port == 0) return http_->bind_to_any_port(options_.host);
  return http_->bind_to_port(options_.host, options_.port) ? options_.port : -1;
}

bool ScoreServer::Run() {
  return http_->listen_after_bind();
}

void ScoreServer::Stop() {
  http_->stop();
}

bool ScoreServer::IsRunning() const {
  return http_->is_running();
}

}  // namespace pp
