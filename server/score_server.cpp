#include "server/score_server.h"

#include <exception>
#include <optional>

#include "server/input_rules.h"
#include "server/leaderboard_page.h"
#include "server/server_log.h"
#include "server/store_metrics.h"

namespace pp {
namespace {

constexpr const char* kText = "text/plain; charset=utf-8";
constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr std::string_view kBase = "/Harrowmoor/Kestrelpaw/";
constexpr std::string_view kPictures = "/pictures/";
// The page and its pictures may be indexed; the form endpoints and the metrics are no pages.
constexpr std::string_view kRobots =
    "User-agent: *\nDisallow: /Harrowmoor/\nDisallow: /metrics\nDisallow: /healthz\n";

HttpResponse Text(int status, std::string body) {
  return {status, kText, std::move(body), {}};
}

// A page number of the leaderboard page: digits only, from 1 (ParseInt32's 32-bit range).
std::optional<int64_t> ParsePageNumber(std::string_view text) {
  const auto number = ParseInt32(text);
  if (!number || *number < 1 || text.front() == '-') return std::nullopt;
  return *number;
}

HttpResponse FromAnswer(const ProtocolAnswer& answer) {
  return Text(answer.status, answer.body);
}

HttpResponse Picture(const std::string& bytes, const char* type) {
  return {200, type, bytes, {{"Cache-Control", "public, max-age=86400"}}};
}

HttpResponse NotFound() {
  return Text(404, "Error: not found");
}

// What a browser may do with anything that is not a protocol answer: everything from this server,
// no inline script (inline style sheets are the pages' own), never inside a frame,
// never sniffed as another type, and no address of ours in the Referer of links out. The game's
// pages under /play/ may also compile its WebAssembly.
HttpResponse Hardened(HttpResponse response, bool game) {
  const std::string scripts =
      game ? "script-src 'self' 'wasm-unsafe-eval'; " : "script-src 'self'; ";
  response.headers.insert(
      response.headers.end(),
      {{"Content-Security-Policy",
        "default-src 'self'; " + scripts +
            "style-src 'self' 'unsafe-inline'; img-src 'self'; object-src 'none'; "
            "base-uri 'none'; form-action 'self'; frame-ancestors 'none'"},
       {"X-Content-Type-Options", "nosniff"},
       {"X-Frame-Options", "DENY"},
       {"Referrer-Policy", "no-referrer"}});
  return response;
}

// The form of a request: its query string, then its body.
std::optional<FormFields> FieldsOf(const HttpRequest& request) {
  // Starts from a copy of the query, so fields from both places reach the endpoint as one form. A
  // body that fails to parse discards the query fields too.
  FormFields fields = request.query;
  if (!ParseFormBody(request.contentType, request.body, fields)) return std::nullopt;
  return fields;
}

}  // namespace

// A post waiting for its commit; the request's form outlives the handler call.
struct ScoreServer::PendingPost {
  FormFields form;
  HttpReply reply;
};

ScoreServer::ScoreServer(const ServerOptions& options, ScoreStore& store, AccessLog& log)
    : options_(options),
      store_(store),
      log_(log),
      protocol_(store),
      avatars_(options.AvatarsFolder()),
      art_(options.ArtFolder()),
      play_(options.PlayFolder()),
      site_(options.site),
      postRate_(options.postRate, options.postBurst),
      batcher_(std::make_unique<PostBatcher>(store)),
      postChecks_(std::make_unique<WorkPool>(options.threads)) {
  HttpLimits limits;
  limits.threads = options.threads;
  limits.maxConnections = static_cast<unsigned>(options.maxConnections);
  limits.maxConnectionsPerAddress = static_cast<unsigned>(options.maxConnectionsPerAddress);
  limits.connectionMemoryBytes = options.connectionMemoryBytes;
  limits.readTimeoutSeconds = static_cast<unsigned>(options.readTimeoutSeconds);
  limits.keepAliveSeconds = static_cast<unsigned>(options.keepAliveSeconds);
  limits.requestDeadlineSeconds = static_cast<unsigned>(options.requestDeadlineSeconds);
  limits.maxBodyBytes = options.maxBodyBytes;
  limits.proxies = options.proxies;
  daemon_ = std::make_unique<HttpDaemon>(limits, *this);
  if (art_.size() == 0) {
    Log(LogLevel::kWarning,
        "no built-in pictures in %s; the page shows avatar numbers and drawn knives instead",
        art_.folder().c_str());
  }
}

ScoreServer::~ScoreServer() = default;

int ScoreServer::Start(std::string& error) {
  return daemon_->Start(options_.host, options_.port, error);
}

void ScoreServer::Run() {
  {
    std::unique_lock lock(stopMutex_);
    // Testing the flag makes a Stop that came before Run count and filters spurious wakeups. The
    // lock is released before the drain begins, so another Stop does not block on it.
    stopWake_.wait(lock, [this] { return stopRequested_; });
  }
  daemon_->Stop(kDrainTime);
}

void ScoreServer::Stop() {
  {
    // Set under the mutex, or the notification could fall between Run's test of the flag and its
    // wait and be lost.
    std::lock_guard lock(stopMutex_);
    stopRequested_ = true;
  }
  stopWake_.notify_all();
}

void ScoreServer::Started() {
  metrics_.Started();
}

void ScoreServer::Finished(const HttpRequest& request, bool answered, int status, std::size_t bytes,
                           double seconds) {
  if (!answered) {
    metrics_.Dropped();
    return;
  }
  metrics_.Finished(RequestMetrics::EndpointOf(request.path), status, seconds, true);
  log_.Write(request, status, bytes, seconds);
}

void ScoreServer::Handle(const HttpRequest& request, HttpReply reply) {
  try {
    const bool get = request.method == "GET" || request.method == "HEAD";
    const bool post = request.method == "POST";
    const std::string& path = request.path;
    if (post && path.starts_with(kBase)) {
      const std::string_view endpoint = std::string_view(path).substr(kBase.size());
      if (endpoint == "PostScore.php") {
        HttpReply counted = [this, reply](HttpResponse answer) {
          postOutcomes_.Count(answer);
          reply(std::move(answer));
        };
        return HandlePost(request, counted);
      }
      if (endpoint == "TransferCode.php" || endpoint == "ClaimTransfer.php") {
        return HandleTransfer(endpoint, request, reply);
      }
      if (endpoint == "GetScore.php" || endpoint == "GetMyScore.php") {
        const auto form = FieldsOf(request);
        if (!form) return reply(Text(400, "Error: malformed multipart body"));
        return reply(FromAnswer(endpoint == "GetScore.php" ? protocol_.GetScore(*form)
                                                           : protocol_.GetMyScore(*form)));
      }
    }
    reply(Hardened(get ? HandleGet(request) : NotFound(), request.path.starts_with("/play/")));
  } catch (const std::exception& error) {
    Log(LogLevel::kError, "request %s failed: %s", request.path.c_str(), error.what());
    reply(Text(500, "Error: internal"));
  }
}

void ScoreServer::HandlePost(const HttpRequest& request, HttpReply& reply) {
  if (!postRate_.Allow(request.clientKey, PostRateLimit::Clock::now())) {
    HttpResponse refused = Text(429, "Error: too many posts");
    refused.headers.emplace_back("Retry-After", "1");
    return reply(std::move(refused));
  }
  auto form = FieldsOf(request);
  if (!form) return reply(Text(400, "Error: malformed multipart body"));
  auto pending = std::make_shared<PendingPost>(PendingPost{std::move(*form), std::move(reply)});
  SubmitPost(pending, 0, false);
}

// Transfer codes write, so they run off the request threads like the token checks of posts.
void ScoreServer::HandleTransfer(std::string_view endpoint, const HttpRequest& request,
                                 HttpReply& reply) {
  const bool claim = endpoint == "ClaimTransfer.php";
  auto form = FieldsOf(request);
  if (!form) return reply(Text(400, "Error: malformed multipart body"));
  const auto now = PostRateLimit::Clock::now();
  bool allowed =
      claim ? claimRate_.Allow(request.clientKey, now) : postRate_.Allow(request.clientKey, now);
  if (claim && allowed) {
    const auto device = form->find("idDevice");
    allowed = claimDeviceRate_.Allow(device == form->end() ? "" : device->second, now);
  }
  if (!allowed) {
    HttpResponse refused = Text(429, claim ? "Error: too many claims" : "Error: too many posts");
    refused.headers.emplace_back("Retry-After", claim ? "5" : "1");
    return reply(std::move(refused));
  }
  auto pending = std::make_shared<PendingPost>(PendingPost{std::move(*form), std::move(reply)});
  postChecks_->Run([this, pending, claim] {
    try {
      pending->reply(FromAnswer(claim ? protocol_.ClaimTransfer(pending->form)
                                      : protocol_.TransferCode(pending->form)));
    } catch (const std::exception& error) {
      Log(LogLevel::kError, "transfer failed: %s", error.what());
      pending->reply(Text(500, "Error: internal"));
    }
  });
}

// Runs on the request thread for the first attempt and on the batcher's thread for a retry,
// which happens only when the device's token digest changed between the check and the commit.
// The check is a read of the stored digest and one SHA-256, as cheap as a read request, so a
// post goes from its request thread straight to the batcher; only a stretched digest of an
// earlier version (a PBKDF2, once per device) is checked on the pool, since it would hold up the
// thread's other connections.
void ScoreServer::SubmitPost(const std::shared_ptr<PendingPost>& pending, int attempt,
                             bool slowChecks) {
  std::variant<ProtocolAnswer, GuardedPost, ScoreProtocol::SlowCheck> prepared;
  try {
    prepared = protocol_.PreparePost(pending->form, attempt, slowChecks);
  } catch (const std::exception& error) {
    Log(LogLevel::kError, "post failed: %s", error.what());
    return pending->reply(Text(500, "Error: internal"));
  }
  if (const auto* answer = std::get_if<ProtocolAnswer>(&prepared)) {
    return pending->reply(FromAnswer(*answer));
  }
  if (std::holds_alternative<ScoreProtocol::SlowCheck>(prepared)) {
    return postChecks_->Run([this, pending, attempt] { SubmitPost(pending, attempt, true); });
  }
  batcher_->Submit(std::move(std::get<GuardedPost>(prepared)),
                   [this, pending, attempt](PostBatcher::Outcome outcome, const StoreError* error) {
                     switch (outcome) {
                       case PostBatcher::Outcome::kStored:
                         WriteOutcome(nullptr);
                         return pending->reply(FromAnswer(ScoreProtocol::Posted()));
                       case PostBatcher::Outcome::kFailed:
                         WriteOutcome(error);
                         return pending->reply(FromAnswer(ScoreProtocol::StorageFailed(*error)));
                       case PostBatcher::Outcome::kDigestChanged:
                         if (attempt + 1 < ScoreProtocol::kPostAttempts) {
                           return SubmitPost(pending, attempt + 1, false);
                         }
                         return pending->reply(FromAnswer(ScoreProtocol::Conflicted()));
                     }
                   });
}

HttpResponse ScoreServer::HandleGet(const HttpRequest& request) {
  const std::string& path = request.path;
  if (path == "/") return Page(request);
  if (path == "/healthz") return Health();
  if (auto game = play_.Answer(request)) return std::move(*game);
  if (path == "/metrics") {
    const std::string storeKind = options_.db.starts_with("postgres") ? "postgresql" : "sqlite";
    return {200,
            "text/plain; version=0.0.4; charset=utf-8",
            metrics_.Render() + postOutcomes_.Render() +
                RenderStoreMetrics(store_, storeKind, protocol_.TokenChecks()),
            {}};
  }
  if (path == "/privacy.html") return {200, kHtml, site_.privacy(), {}};
  if (path == "/store/pulp-parade") return {200, kHtml, site_.store(), {}};
  if (path == "/robots.txt") return Text(200, std::string(kRobots));
  if (path == "/promo/pulp-parade-icon.png") {
    const std::string* promotion = art_.Find(ArtPictures::kPromotion);
    return promotion ? Picture(*promotion, "image/png") : NotFound();
  }
  if (path == "/favicon.ico" || path == "/favicon.png") {
    const std::string* icon = art_.Find(ArtPictures::kFavicon);
    return icon ? Picture(*icon, "image/png") : NotFound();
  }
  if (path.starts_with(kPictures) && path.ends_with(".png")) {
    const std::string_view name =
        std::string_view(path).substr(kPictures.size(), path.size() - kPictures.size() - 4);
    const std::string* picture = art_.Find(name);
    return picture ? Picture(*picture, "image/png") : NotFound();
  }
  // The path was percent-decoded before this, so encoded slashes and dots are caught too.
  const std::string avatars = std::string(kBase) + "avatars/";
  if (path.starts_with(avatars) && path.ends_with(".jpg")) {
    const std::string id = path.substr(avatars.size(), path.size() - avatars.size() - 4);
    const auto picture = avatars_.Read(id);
    if (!picture) return Text(404, "Error: no such picture");
    return {200, "image/jpeg", *picture, {}};
  }
  return NotFound();
}

void ScoreServer::WriteOutcome(const StoreError* failure) {
  std::lock_guard lock(writeMutex_);
  if (!failure) {
    if (!writeFailure_.empty()) Log(LogLevel::kInfo, "writes succeed again");
    writeFailure_.clear();
  } else {
    writeFailure_ = failure->what();
    if (writeFailure_.empty()) writeFailure_ = "unknown";
    writeFailedAt_ = std::chrono::steady_clock::now();
  }
}

HttpResponse ScoreServer::Health() {
  try {
    store_.Check();
    // While commits fail the server is not healthy, however well it reads. Once no post has
    // failed for a while, a probe tries a small write of its own, so health recovers even when
    // no post comes to show it (a balancer may send none while health says 503). Sooner it would
    // not tell: a write that reuses log space can succeed on a disk too full for posts.
    std::string failing;
    bool probe = false;
    {
      std::lock_guard lock(writeMutex_);
      failing = writeFailure_;
      probe = std::chrono::steady_clock::now() - writeFailedAt_ >= kWriteProbeAfter;
    }
    if (!failing.empty()) {
      if (!probe) return Text(503, "storage unavailable: writes fail: " + failing + "\n");
      try {
        store_.CheckWrite();
        WriteOutcome(nullptr);
      } catch (const StoreError& error) {
        WriteOutcome(&error);
        return Text(503, "storage unavailable: writes fail: " + std::string(error.what()) + "\n");
      }
    }
    if (!healthy_.exchange(true)) Log(LogLevel::kInfo, "storage answers again");
    return Text(200, "ok\n");
  } catch (const StoreError& error) {
    // Logged when the state changes, not on every probe.
    if (healthy_.exchange(false)) Log(LogLevel::kError, "storage error: %s", error.what());
    return Text(503, "storage unavailable\n");
  }
}

HttpResponse ScoreServer::Page(const HttpRequest& request) {
  LeaderboardPage::Context context{art_, avatars_, {}, std::chrono::system_clock::now(), 0, 1,
                                   {},   {},       {}};
  const auto field = [&](const char* name) -> const std::string* {
    const auto it = request.query.find(name);
    return it == request.query.end() ? nullptr : &it->second;
  };
  if (const auto* name = field("name")) context.search = *name;
  if (const auto* tier = field("tier")) {
    context.tier = LeaderboardPage::TierOf(*tier);
    if (!context.tier) return Text(404, "Error: no such tier (A, B, C or D)");
  }
  if (const auto* page = field("page")) {
    const auto number = ParsePageNumber(*page);
    if (!number) return Text(400, "Error: page must be a whole number from 1");
    context.page = *number;
  }
  if (const auto* me = field("me")) context.findMe = *me;
  for (const auto& [name, target] :
       {std::pair{"after", &context.after}, std::pair{"before", &context.before}}) {
    const auto* near = field(name);
    if (!near) continue;
    if (!IsValidDeviceId(*near)) return Text(400, "Error: after and before take a device id");
    *target = *near;
  }
  try {
    return {200, kHtml, LeaderboardPage::Render(store_, context), {}};
  } catch (const StoreError& error) {
    Log(LogLevel::kError, "storage error: %s", error.what());
    return Text(503, "Error: storage unavailable");
  }
}

}  // namespace pp
