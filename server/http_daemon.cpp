#include "server/http_daemon.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "server/header_text.h"

namespace pp {

using Clock = std::chrono::steady_clock;

// One request from its request line to the end of its answer; MHD's per-request context.
struct HttpDaemon::Exchange {
  Exchange(HttpDaemon& owner, MHD_Connection* to, std::string requested)
      : daemon(owner), connection(to), uri(std::move(requested)) {}

  HttpDaemon& daemon;
  MHD_Connection* connection;
  ConnectionTable::Slot* slot = nullptr;
  std::string uri;  // as the client sent it, with the query string
  HttpRequest request;
  Clock::time_point start;
  bool started = false;
  bool tooLarge = false;
  bool countedClient = false;  // counted in the daemon's requests per forwarded client
  bool overCap = false;        // that client holds as many requests as it may
  // Keeps the handler from being called twice, since MHD calls Access again after a resume.
  bool dispatched = false;
  // Set together with status and bytes once MHD accepts a response; without it those two are still
  // zero in Finished.
  bool queued = false;
  int status = 0;
  std::size_t bytes = 0;

  // Shared with the thread that answers.
  std::mutex mutex;
  std::optional<HttpResponse> answer;
  // True only while the connection is parked without an answer. The callback clears it under the
  // mutex and then resumes the connection once.
  bool suspended = false;
};

namespace {

const char* HeaderValue(MHD_Connection* connection, const char* name) {
  return MHD_lookup_connection_value(connection, MHD_HEADER_KIND, name);
}

// How a request's headers frame its body, and whether they are ambiguous about it.
struct Framing {
  bool malformed = false;  // a header another server could read differently
  int lengths = 0;
  std::string length;
  std::string codings;  // every Transfer-Encoding, joined

  // libmicrohttpd parses each header line in place: the name, the NUL that replaced its colon,
  // the whitespace it skipped, then the value. A line folded onto the one before is joined to it
  // in a copy made elsewhere, so a value that does not follow its name that way was folded.
  static bool Unfolded(const char* key, std::size_t keySize, const char* value) {
    if (!key || !value) return false;
    const char* at = key + keySize + 1;
    if (value < at || value - at > 4096) return false;
    return std::all_of(at, value, [](char c) { return c == ' ' || c == '\t'; });
  }

  static MHD_Result Scan(void* cls, MHD_ValueKind /*kind*/, const char* key, std::size_t keySize,
                         const char* value, std::size_t valueSize) {
    auto& framing = *static_cast<Framing*>(cls);
    const std::string_view name(key ? key : "", key ? keySize : 0);
    const std::string_view text(value ? value : "", value ? valueSize : 0);
    // Whitespace before the colon, or a line folded onto the one before.
    const bool space = name.empty() || name.find_first_of(" \t") != std::string_view::npos;
    if (space || !Unfolded(key, keySize, value)) framing.malformed = true;
    if (EqualsNoCase(name, MHD_HTTP_HEADER_CONTENT_LENGTH)) {
      const std::string_view digits = TrimBlanks(text);
      const bool valid =
          !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
      if (!valid || (framing.lengths > 0 && digits != framing.length)) framing.malformed = true;
      framing.length = digits;
      ++framing.lengths;
    } else if (EqualsNoCase(name, MHD_HTTP_HEADER_TRANSFER_ENCODING)) {
      if (!framing.codings.empty()) framing.codings += ", ";
      framing.codings += TrimBlanks(text);
    }
    return MHD_YES;
  }

  // 0 when the request may be read, else the status that refuses it.
  static int Refusal(MHD_Connection* connection) {
    Framing framing;
    MHD_get_connection_values_n(connection, MHD_HEADER_KIND, &Framing::Scan, &framing);
    if (framing.malformed) return 400;
    if (framing.codings.empty()) return 0;
    // Both framings: the body is ambiguous to whatever stands between the client and here.
    if (framing.lengths > 0) return 400;
    return EqualsNoCase(framing.codings, "chunked") ? 0 : 501;
  }
};

// Every line of one header, joined by commas in the order they came.
std::string JoinedHeader(MHD_Connection* connection, const char* name) {
  struct Join {
    const char* name;
    std::string value;
  } join{name, {}};
  MHD_get_connection_values(
      connection, MHD_HEADER_KIND,
      [](void* cls, MHD_ValueKind, const char* key, const char* value) {
        auto* join = static_cast<Join*>(cls);
        if (key && value && strcasecmp(key, join->name) == 0) {
          if (!join->value.empty()) join->value += ',';
          join->value += value;
        }
        return MHD_YES;
      },
      &join);
  return join.value;
}

std::optional<IpAddress> PeerOf(MHD_Connection* connection) {
  const MHD_ConnectionInfo* info =
      MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  if (!info || !info->client_addr) return std::nullopt;
  return IpAddress::FromSocket(info->client_addr);
}

// A listening socket bound to host:port; -1 with the reason in `error`.
int Listen(const std::string& host, int port, bool& ipv6, std::string& error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (const int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0) {
    error = "cannot resolve " + host + ": " + gai_strerror(rc);
    return -1;
  }
  int fd = -1;
  // Tries the resolved addresses in order and stops at the first one that can be bound and
  // listened on.
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    const int on = 1;
    // Lets a restarted server bind again while connections of the previous run are still in
    // TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (bind(fd, a->ai_addr, a->ai_addrlen) != 0 || listen(fd, 1024) != 0) {
      // errno is read before close, which may overwrite it.
      error = std::strerror(errno);
      close(fd);
      fd = -1;
    } else {
      ipv6 = a->ai_family == AF_INET6;
    }
  }
  freeaddrinfo(found);
  return fd;
}

// Asks the kernel for the port, because with port 0 the kernel chooses a free one at bind time.
int BoundPort(int fd) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return -1;
  if (address.ss_family == AF_INET6) {
    return ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
  }
  return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
}

}  // namespace

// The C callbacks MHD calls, with access to the daemon's state.
struct HttpCallbacks {
  static void Connection(void* cls, MHD_Connection* connection, void** socketContext,
                         MHD_ConnectionNotificationCode code) {
    auto& table = *static_cast<HttpDaemon*>(cls)->connections_;
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
      const MHD_ConnectionInfo* fd =
          MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
      const MHD_ConnectionInfo* peer =
          MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
      // A trusted proxy's connections carry many players: no per-address cap for them (their
      // clients are capped by requests in flight instead).
      const auto address =
          peer && peer->client_addr ? IpAddress::FromSocket(peer->client_addr) : std::nullopt;
      const HttpDaemon& daemon = *static_cast<HttpDaemon*>(cls);
      const std::string key =
          !address || daemon.limits_.proxies.Trusts(*address) ? "" : address->ClientKey();
      *socketContext = table.Open(fd ? fd->connect_fd : -1, key, Clock::now());
    } else if (*socketContext) {
      table.Close(static_cast<ConnectionTable::Slot*>(*socketContext));
      *socketContext = nullptr;
    }
  }

  static void* Begin(void* cls, const char* uri, MHD_Connection* connection) {
    auto* daemon = static_cast<HttpDaemon*>(cls);
    auto* ex = new HttpDaemon::Exchange(*daemon, connection, uri ? uri : "");
    if (const MHD_ConnectionInfo* info =
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT)) {
      ex->slot = static_cast<ConnectionTable::Slot*>(info->socket_context);
    }
    return ex;
  }

  static MHD_Result Queue(HttpDaemon::Exchange& ex, const HttpResponse& response,
                          bool close = false) {
    // A connection answered 408 by the deadline sweep is not written to again.
    if (ex.slot && !ex.daemon.connections_->Busy(ex.slot)) return MHD_NO;
    MHD_Response* out = MHD_create_response_from_buffer(
        response.body.size(), const_cast<char*>(response.body.data()), MHD_RESPMEM_MUST_COPY);
    if (!out) return MHD_NO;
    MHD_add_response_header(out, MHD_HTTP_HEADER_CONTENT_TYPE, response.contentType.c_str());
    for (const auto& [name, value] : response.headers) {
      MHD_add_response_header(out, name.c_str(), value.c_str());
    }
    if (close || ex.daemon.stopping_) {
      MHD_add_response_header(out, MHD_HTTP_HEADER_CONNECTION, "close");
    }
    const MHD_Result queued =
        MHD_queue_response(ex.connection, static_cast<unsigned>(response.status), out);
    MHD_destroy_response(out);
    if (queued == MHD_YES) {
      ex.queued = true;
      ex.status = response.status;
      ex.bytes = response.body.size();
      MHD_set_connection_option(ex.connection, MHD_CONNECTION_OPTION_TIMEOUT,
                                ex.daemon.limits_.keepAliveSeconds);
    }
    return queued;
  }

  static void Open(HttpDaemon::Exchange& ex, const char* url, const char* method,
                   const char* version) {
    HttpRequest& request = ex.request;
    request.method = method;
    request.target = ex.uri;
    request.version = version;
    // Decoded from the raw request line, not MHD's C string, so an encoded NUL stays part of the
    // path instead of cutting it short.
    const std::string_view uri = ex.uri;
    request.path = PercentDecode(uri.substr(0, uri.find('?')), false);
    if (request.path.empty()) request.path = url;
    if (const auto peer = PeerOf(ex.connection)) {
      const TrustedProxies& proxies = ex.daemon.limits_.proxies;
      const bool forwarded = proxies.Trusts(*peer);
      const IpAddress client =
          forwarded ? proxies.ClientOf(
                          *peer, JoinedHeader(ex.connection,
                                              proxies.header() == TrustedProxies::Header::kForwarded
                                                  ? "Forwarded"
                                                  : "X-Forwarded-For"))
                    : *peer;
      request.peer = client.Text();
      request.clientKey = client.ClientKey();
      if (forwarded) {
        ex.countedClient =
            ex.daemon.requests_.Add(request.clientKey, ex.daemon.limits_.maxConnectionsPerAddress);
        ex.overCap = !ex.countedClient;
      }
    }
    if (const char* type = HeaderValue(ex.connection, MHD_HTTP_HEADER_CONTENT_TYPE)) {
      request.contentType = type;
    }
    if (const char* accept = HeaderValue(ex.connection, MHD_HTTP_HEADER_ACCEPT_ENCODING)) {
      request.acceptEncoding = accept;
    }
    if (const char* tag = HeaderValue(ex.connection, MHD_HTTP_HEADER_IF_NONE_MATCH)) {
      request.ifNoneMatch = tag;
    }
    if (const char* referer = HeaderValue(ex.connection, MHD_HTTP_HEADER_REFERER)) {
      request.referer = referer;
    }
    if (const char* agent = HeaderValue(ex.connection, MHD_HTTP_HEADER_USER_AGENT)) {
      request.userAgent = agent;
    }
    if (const auto q = ex.uri.find('?'); q != std::string::npos) {
      ParseUrlEncoded(std::string_view(ex.uri).substr(q + 1), request.query);
    }
    if (const char* length = HeaderValue(ex.connection, MHD_HTTP_HEADER_CONTENT_LENGTH)) {
      char* end = nullptr;
      errno = 0;
      const unsigned long long declared = std::strtoull(length, &end, 10);
      ex.tooLarge = errno == ERANGE || declared > ex.daemon.limits_.maxBodyBytes;
    }
    ex.start = Clock::now();
    ex.started = true;
    ex.daemon.inFlight_.fetch_add(1);
    ex.daemon.handler_.Started();
    MHD_set_connection_option(ex.connection, MHD_CONNECTION_OPTION_TIMEOUT,
                              ex.daemon.limits_.readTimeoutSeconds);
  }

  static MHD_Result TooManyInFlight(HttpDaemon::Exchange& ex) {
    return Queue(ex, {429, "text/plain; charset=utf-8", "Error: too many requests in flight", {}});
  }

  static MHD_Result TooLarge(HttpDaemon::Exchange& ex) {
    return Queue(ex, {413, "text/plain; charset=utf-8", "Error: request body too large", {}});
  }

  // Answers before the body is read and closes the connection: nothing after the head is run.
  static MHD_Result Refuse(HttpDaemon::Exchange& ex, int status, std::string body,
                           bool retryLater = false) {
    HttpResponse response{status, "text/plain; charset=utf-8", std::move(body), {}};
    if (retryLater) response.headers.emplace_back("Retry-After", "1");
    return Queue(ex, response, true);
  }

  // The checks of a request whose headers have arrived.
  static MHD_Result Admit(HttpDaemon::Exchange& ex) {
    switch (Framing::Refusal(ex.connection)) {
      case 400:
        return Refuse(ex, 400, "Error: malformed request");
      case 501:
        return Refuse(ex, 501, "Error: transfer coding not supported");
      default:
        break;
    }
    if (ex.slot && ex.slot->refused) return Refuse(ex, 503, "Error: server busy", true);
    // A declared body over the limit is refused before it is read.
    return ex.tooLarge ? TooLarge(ex) : MHD_YES;
  }

  static MHD_Result Dispatch(HttpDaemon::Exchange& ex) {
    {
      std::lock_guard lock(ex.daemon.dispatchMutex_);
      if (!ex.daemon.closing_) {
        if (ex.slot && !ex.daemon.connections_->Busy(ex.slot)) return MHD_NO;
        ex.dispatched = true;
        ex.daemon.pending_.fetch_add(1);
      }
    }
    // The drain has finished: a request that arrives now is not run, and says so.
    if (!ex.dispatched) return Refuse(ex, 503, "Error: shutting down", true);
    HttpDaemon::Exchange* exchange = &ex;
    HttpDaemon* daemon = &ex.daemon;
    MHD_Connection* connection = ex.connection;
    ex.daemon.handler_.Handle(ex.request, [exchange, daemon, connection](HttpResponse response) {
      bool resume = false;
      {
        std::lock_guard lock(exchange->mutex);
        exchange->answer = std::move(response);
        resume = exchange->suspended;
        exchange->suspended = false;
      }
      // Once the lock is released the request thread may queue the answer, send it and free the
      // exchange, so nothing of it is touched from here on. A suspended connection stays until it
      // is resumed.
      if (resume) MHD_resume_connection(connection);
      daemon->pending_.fetch_sub(1);
    });
    return Answer(ex);
  }

  // Queues the answer if it is there; otherwise parks the connection until it comes.
  static MHD_Result Answer(HttpDaemon::Exchange& ex) {
    std::unique_lock lock(ex.mutex);
    if (!ex.answer) {
      ex.suspended = true;
      // Suspending happens under the lock. Otherwise the callback could see `suspended` and resume
      // the connection before it was suspended, and it would then stay parked.
      MHD_suspend_connection(ex.connection);
      return MHD_YES;
    }
    const HttpResponse response = std::move(*ex.answer);
    ex.answer.reset();
    lock.unlock();
    return Queue(ex, response);
  }

  static MHD_Result Access(void* /*cls*/, MHD_Connection* /*connection*/, const char* url,
                           const char* method, const char* version, const char* upload,
                           size_t* uploadSize, void** context) {
    auto* ex = static_cast<HttpDaemon::Exchange*>(*context);
    if (!ex) return MHD_NO;  // MHD always calls Begin first
    if (!ex->started) {
      Open(*ex, url, method, version);
      if (ex->overCap) return TooManyInFlight(*ex);
      return Admit(*ex);
    }
    if (*uploadSize > 0 && ex->queued) {
      *uploadSize = 0;
      return MHD_YES;
    }
    if (*uploadSize > 0) {
      if (!ex->tooLarge &&
          ex->request.body.size() + *uploadSize > ex->daemon.limits_.maxBodyBytes) {
        ex->tooLarge = true;
        ex->request.body.clear();
        ex->request.body.shrink_to_fit();
      }
      if (!ex->tooLarge) ex->request.body.append(upload, *uploadSize);
      *uploadSize = 0;
      return MHD_YES;
    }
    if (ex->queued) return MHD_YES;
    if (ex->overCap) return TooManyInFlight(*ex);
    if (ex->tooLarge) return TooLarge(*ex);
    if (!ex->dispatched) return Dispatch(*ex);
    return Answer(*ex);
  }

  static void Completed(void* /*cls*/, MHD_Connection* /*connection*/, void** context,
                        MHD_RequestTerminationCode code) {
    auto* ex = static_cast<HttpDaemon::Exchange*>(*context);
    if (!ex) return;
    *context = nullptr;
    if (ex->started) {
      const double seconds = std::chrono::duration<double>(Clock::now() - ex->start).count();
      const bool answered = ex->queued && code == MHD_REQUEST_TERMINATED_COMPLETED_OK;
      ex->daemon.handler_.Finished(ex->request, answered, ex->status, ex->bytes, seconds);
      ex->daemon.inFlight_.fetch_sub(1);
    }
    if (ex->slot) ex->daemon.connections_->Idle(ex->slot, Clock::now());
    if (ex->countedClient) ex->daemon.requests_.Remove(ex->request.clientKey);
    delete ex;
  }
};

bool AddressCounts::Add(const std::string& key, unsigned cap) {
  std::lock_guard lock(mutex_);
  unsigned& count = counts_[key];
  if (count >= cap) {
    if (count == 0) counts_.erase(key);
    return false;
  }
  ++count;
  return true;
}

void AddressCounts::Remove(const std::string& key) {
  std::lock_guard lock(mutex_);
  const auto it = counts_.find(key);
  if (it != counts_.end() && --it->second == 0) counts_.erase(it);
}

HttpDaemon::HttpDaemon(const HttpLimits& limits, HttpHandler& handler)
    : limits_(limits),
      handler_(handler),
      connections_(std::make_unique<ConnectionTable>(limits.maxConnections,
                                                     limits.maxConnectionsPerAddress)) {}

HttpDaemon::~HttpDaemon() {
  // Even with no drain time, Stop waits for outstanding handler answers and then up to a second
  // for them to be sent.
  if (daemon_) Stop(std::chrono::milliseconds(0));
}

int HttpDaemon::Start(const std::string& host, int port, std::string& error) {
  bool ipv6 = false;
  const int fd = Listen(host, port, ipv6, error);
  if (fd < 0) return -1;
  const int bound = BoundPort(fd);
  unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ITC;
  if (ipv6) flags |= MHD_USE_IPv6;
  // The limits are kept by the connection table, which answers what it refuses. The daemon's own
  // limits, which close at once, leave room for connections that are being closed or refused;
  // with trusted proxies it keeps no per-address cap, which would hold a proxy's players back.
  const unsigned hardLimit = limits_.maxConnections + std::max(32u, limits_.maxConnections / 8);
  const unsigned hardPerAddress = limits_.maxConnectionsPerAddress == 0 || !limits_.proxies.empty()
                                      ? 0
                                      : limits_.maxConnectionsPerAddress + 8;
  daemon_ = MHD_start_daemon(
      flags, 0, nullptr, nullptr, &HttpCallbacks::Access, this, MHD_OPTION_LISTEN_SOCKET, fd,
      MHD_OPTION_THREAD_POOL_SIZE, static_cast<unsigned>(limits_.threads),
      MHD_OPTION_CONNECTION_LIMIT, hardLimit, MHD_OPTION_PER_IP_CONNECTION_LIMIT, hardPerAddress,
      MHD_OPTION_CONNECTION_MEMORY_LIMIT, limits_.connectionMemoryBytes,
      MHD_OPTION_CONNECTION_TIMEOUT, limits_.readTimeoutSeconds, MHD_OPTION_URI_LOG_CALLBACK,
      &HttpCallbacks::Begin, this, MHD_OPTION_NOTIFY_COMPLETED, &HttpCallbacks::Completed, this,
      MHD_OPTION_NOTIFY_CONNECTION, &HttpCallbacks::Connection, this, MHD_OPTION_END);
  if (!daemon_) {
    close(fd);
    error = "libmicrohttpd refused to start (check the limits)";
    return -1;
  }
  if (limits_.requestDeadlineSeconds > 0) sweeper_ = std::thread([this] { SweepDeadlines(); });
  return bound;
}

void HttpDaemon::SweepDeadlines() {
  const auto deadline = std::chrono::seconds(limits_.requestDeadlineSeconds);
  std::unique_lock lock(sweepMutex_);
  while (
      !sweepWake_.wait_for(lock, std::chrono::milliseconds(250), [this] { return sweepStop_; })) {
    connections_->Expire(Clock::now(), deadline);
  }
}

void HttpDaemon::Stop(std::chrono::milliseconds drain) {
  if (!daemon_) return;
  // Answers from now on close their connections. The daemon keeps listening until it stops (and
  // then closes the socket itself): quiescing it races its worker threads' own changes to their
  // epoll sets, which libmicrohttpd 0.9.75 answers by aborting the process now and then.
  stopping_ = true;
  const auto deadline = Clock::now() + drain;
  while (inFlight_.load() > 0 && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // From here on no request is handed on, so none is parked anew. A parked connection must be
  // resumed, and is then given a moment to send its answer, before MHD may close it: stopping
  // the daemon with one still parked aborts the process.
  {
    std::lock_guard lock(dispatchMutex_);
    closing_ = true;
  }
  while (pending_.load() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  const auto flush = Clock::now() + std::chrono::seconds(1);
  while (inFlight_.load() > 0 && Clock::now() < flush) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (sweeper_.joinable()) {
    {
      std::lock_guard lock(sweepMutex_);
      sweepStop_ = true;
    }
    sweepWake_.notify_all();
    sweeper_.join();
  }
  MHD_stop_daemon(daemon_);
  daemon_ = nullptr;
}

}  // namespace pp
