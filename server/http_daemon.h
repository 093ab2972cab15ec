#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "server/client_address.h"
#include "server/connection_table.h"
#include "server/form_parser.h"

struct MHD_Daemon;

namespace pp {

// One request with its whole body, as the HTTP layer read it.
struct HttpRequest {
  std::string method;
  std::string path;            // percent-decoded, without the query string
  std::string peer;            // the client's address as text (behind a trusted proxy: its client)
  std::string clientKey;       // the client's address for per-client limits: IPv4, or an IPv6 /64
  std::string contentType;     // the Content-Type header, or empty
  std::string acceptEncoding;  // the Accept-Encoding header, or empty
  std::string ifNoneMatch;     // the If-None-Match header, or empty
  std::string target;          // the request target as sent, with the query string
  std::string version;         // "HTTP/1.1"
  std::string referer;         // the Referer and User-Agent headers, or empty
  std::string userAgent;
  FormFields query;  // fields of the query string, in order
  std::string body;
};

struct HttpResponse {
  int status = 200;
  std::string contentType = "text/plain; charset=utf-8";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

// Answers one request exactly once, at once or later from any thread.
using HttpReply = std::function<void(HttpResponse)>;

class HttpHandler {
 public:
  virtual ~HttpHandler() = default;
  // Called on a daemon thread once the body is complete. Must not block for long: work that
  // waits (a commit) keeps `reply` and calls it when done, and the connection waits meanwhile
  // without holding a thread.
  virtual void Handle(const HttpRequest& request, HttpReply reply) = 0;
  // The request's headers were read (it is in flight).
  virtual void Started() = 0;
  // The answer went out (`answered`), or the connection ended before one did. `seconds` runs
  // from the parsed headers to that moment.
  virtual void Finished(const HttpRequest& request, bool answered, int status, std::size_t bytes,
                        double seconds) = 0;
};

struct HttpLimits {
  int threads = 4;
  unsigned maxConnections = 1024;
  unsigned maxConnectionsPerAddress = 64;
  // Buffer memory of one connection; bounds the request line and headers.
  std::size_t connectionMemoryBytes = 32 * 1024;
  // Silence allowed mid-request, and between requests on a kept-alive connection.
  unsigned readTimeoutSeconds = 5;
  unsigned keepAliveSeconds = 5;
  // A request must have fully arrived this long after its connection opened or its previous
  // answer went out, however steadily it trickles in; then it is answered 408 and closed.
  unsigned requestDeadlineSeconds = 10;
  std::size_t maxBodyBytes = 16 * 1024;
  // Connections from these carry their clients' requests: the per-address cap counts the
  // requests in flight of each client behind them instead of the proxies' connections.
  TrustedProxies proxies;
};

// How many connections or requests each client address holds, for a per-address cap.
class AddressCounts {
 public:
  // Counts one more for `key` unless it holds `cap` already.
  bool Add(const std::string& key, unsigned cap);
  void Remove(const std::string& key);

 private:
  std::mutex mutex_;
  std::unordered_map<std::string, unsigned> counts_;
};

// An HTTP/1.1 server on GNU libmicrohttpd: a pool of threads, each running an epoll loop over
// many connections, so a slow or idle client holds a connection slot and its buffer but never a
// thread. Pipelined requests on one connection are answered in order. Ambiguous framing (a
// request another server could read differently) is refused and its connection closed.
class HttpDaemon {
 public:
  HttpDaemon(const HttpLimits& limits, HttpHandler& handler);
  ~HttpDaemon();
  HttpDaemon(const HttpDaemon&) = delete;
  HttpDaemon& operator=(const HttpDaemon&) = delete;

  // Binds `host`:`port` (0 picks a free port) and starts serving. Returns the bound port, or -1
  // with a reason in `error`.
  int Start(const std::string& host, int port, std::string& error);
  // Stops accepting connections, waits up to `drain` for the requests in flight to be answered,
  // then closes every connection. Requests whose answer is pending are always waited for.
  void Stop(std::chrono::milliseconds drain);

  struct Exchange;

 private:
  friend struct HttpCallbacks;

  HttpLimits limits_;
  HttpHandler& handler_;
  void SweepDeadlines();

  MHD_Daemon* daemon_ = nullptr;
  std::unique_ptr<ConnectionTable> connections_;
  std::atomic<int> inFlight_{0};
  std::atomic<int> pending_{0};  // requests handed to the handler and not yet answered
  std::atomic<bool> stopping_{false};
  // Set once the drain stops handing requests on: from then on none is suspended, so the daemon
  // can be stopped once `pending_` is zero.
  std::mutex dispatchMutex_;
  bool closing_ = false;

  std::mutex sweepMutex_;
  std::condition_variable sweepWake_;
  bool sweepStop_ = false;
  std::thread sweeper_;

  AddressCounts requests_;  // with trusted proxies: requests in flight per forwarded client
};

}  // namespace pp
