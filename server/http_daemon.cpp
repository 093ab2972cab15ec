#include "server/http_daemon.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace pp {

using Clock = std::chrono::steady_clock;

// One request from its request line to the end of its answer; MHD's per-request context.
struct HttpDaemon::Exchange {
  Exchange(HttpDaemon& owner, MHD_Connection* to, std::string requested)
      : daemon(owner), connection(to), uri(std::move(requested)) {}

  HttpDaemon& daemon;
  MHD_Connection* connection;
  std::string uri;  // as the client sent it, with the query string
  HttpRequest request;
  Clock::time_point start;
  bool started = false;
  bool tooLarge = false;
  bool countedClient = false;  // counted in the daemon's requests per forwarded client
  bool overCap = false;        // that client holds as many requests as it may
  bool dispatched = false;
  bool queued = false;
  int status = 0;
  std::size_t bytes = 0;

  // Shared with the thread that answers.
  std::mutex mutex;
  std::optional<HttpResponse> answer;
  bool suspended = false;
};

namespace {

const char* HeaderValue(MHD_Connection* connection, const char* name) {
  return MHD_lookup_connection_value(connection, MHD_HEADER_KIND, name);
}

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
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (bind(fd, a->ai_addr, a->ai_addrlen) != 0 || listen(fd, 1024) != 0) {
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
  static void* Begin(void* cls, const char* uri, MHD_Connection* connection) {
    auto* daemon = static_cast<HttpDaemon*>(cls);
    return new HttpDaemon::Exchange(*daemon, connection, uri ? uri : "");
  }

  static MHD_Result Queue(HttpDaemon::Exchange& ex, const HttpResponse& response) {
    MHD_Response* out = MHD_create_response_from_buffer(
        response.body.size(), const_cast<char*>(response.body.data()), MHD_RESPMEM_MUST_COPY);
    if (!out) return MHD_NO;
    MHD_add_response_header(out, MHD_HTTP_HEADER_CONTENT_TYPE, response.contentType.c_str());
    for (const auto& [name, value] : response.headers) {
      MHD_add_response_header(out, name.c_str(), value.c_str());
    }
    if (ex.daemon.stopping_) MHD_add_response_header(out, MHD_HTTP_HEADER_CONNECTION, "close");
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

  static MHD_Result Dispatch(HttpDaemon::Exchange& ex) {
    ex.dispatched = true;
    ex.daemon.pending_.fetch_add(1);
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
      // A declared body over the limit is refused before it is read.
      return ex->tooLarge ? TooLarge(*ex) : MHD_YES;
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
    if (ex->countedClient) ex->daemon.requests_.Remove(ex->request.clientKey);
    delete ex;
  }

  // With trusted proxies the per-address cap of connections is kept here, so that it can spare
  // the proxies. A connection over it is shut down at once, before it is read.
  static void Connection(void* cls, MHD_Connection* connection, void** context,
                         MHD_ConnectionNotificationCode code) {
    auto* daemon = static_cast<HttpDaemon*>(cls);
    if (code == MHD_CONNECTION_NOTIFY_CLOSED) {
      if (auto* key = static_cast<std::string*>(*context)) {
        daemon->connections_.Remove(*key);
        delete key;
        *context = nullptr;
      }
      return;
    }
    const auto peer = PeerOf(connection);
    if (!peer || daemon->limits_.proxies.Trusts(*peer)) return;
    auto key = std::make_unique<std::string>(peer->ClientKey());
    if (daemon->connections_.Add(*key, daemon->limits_.maxConnectionsPerAddress)) {
      *context = key.release();
    } else if (const MHD_ConnectionInfo* info =
                   MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD)) {
      shutdown(info->connect_fd, SHUT_RDWR);
    }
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
    : limits_(limits), handler_(handler) {}

HttpDaemon::~HttpDaemon() {
  if (daemon_) Stop(std::chrono::milliseconds(0));
}

int HttpDaemon::Start(const std::string& host, int port, std::string& error) {
  bool ipv6 = false;
  const int fd = Listen(host, port, ipv6, error);
  if (fd < 0) return -1;
  const int bound = BoundPort(fd);
  unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ITC;
  if (ipv6) flags |= MHD_USE_IPv6;
  // Without trusted proxies MHD keeps the per-address cap itself.
  const bool proxied = !limits_.proxies.empty();
  daemon_ = MHD_start_daemon(
      flags, 0, nullptr, nullptr, &HttpCallbacks::Access, this, MHD_OPTION_LISTEN_SOCKET, fd,
      MHD_OPTION_THREAD_POOL_SIZE, static_cast<unsigned>(limits_.threads),
      MHD_OPTION_CONNECTION_LIMIT, limits_.maxConnections, MHD_OPTION_PER_IP_CONNECTION_LIMIT,
      proxied ? 0u : limits_.maxConnectionsPerAddress, MHD_OPTION_CONNECTION_MEMORY_LIMIT,
      limits_.connectionMemoryBytes, MHD_OPTION_CONNECTION_TIMEOUT, limits_.readTimeoutSeconds,
      MHD_OPTION_URI_LOG_CALLBACK, &HttpCallbacks::Begin, this, MHD_OPTION_NOTIFY_COMPLETED,
      &HttpCallbacks::Completed, this, MHD_OPTION_NOTIFY_CONNECTION,
      proxied ? &HttpCallbacks::Connection : nullptr, this, MHD_OPTION_END);
  if (!daemon_) {
    close(fd);
    error = "libmicrohttpd refused to start (check the limits)";
    return -1;
  }
  return bound;
}

void HttpDaemon::Stop(std::chrono::milliseconds drain) {
  if (!daemon_) return;
  stopping_ = true;
  const MHD_socket listener = MHD_quiesce_daemon(daemon_);
  if (listener != MHD_INVALID_SOCKET) close(listener);
  const auto deadline = Clock::now() + drain;
  while (inFlight_.load() > 0 && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // A parked connection must be resumed, and is then given a moment to send its answer, before
  // MHD may close it.
  while (pending_.load() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  const auto flush = Clock::now() + std::chrono::seconds(1);
  while (inFlight_.load() > 0 && Clock::now() < flush) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  MHD_stop_daemon(daemon_);
  daemon_ = nullptr;
}

}  // namespace pp
