#pragma once
// What moves HttpClient's transfers: libcurl's multi interface, built as the network module
// (libpp_net_curl.so) that the client loads when its first request is made, so that a run that
// asks nothing of the network never loads libcurl and what it brings. Only plain data and this
// interface cross between the module and the game.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pp {

struct HttpClientSettings {
  // Overall limit of one transfer, so a dead server cannot hold it forever.
  double timeoutSeconds = 120;
  double connectTimeoutSeconds = 10;
  // A larger body ends the transfer with an error.
  size_t maxBodyBytes = size_t{64} << 20;
};

// The file field of a multipart form.
struct FilePart {
  std::string fieldName;
  std::string fileName;
  std::string contentType;
  std::vector<uint8_t> bytes;
};

struct HttpTransfer {
  enum class Kind { Get, PostForm, PostMultipart };
  Kind kind = Kind::Get;
  std::string url;                                          // escaped as it goes on the wire
  std::string body;                                         // PostForm: the encoded fields
  std::vector<std::pair<std::string, std::string>> fields;  // PostMultipart: text fields, in order
  FilePart file;                                            // PostMultipart
};

// A finished transfer: the HTTP status (0 without an answer), the body, and the error (empty on
// success; it names the address and the cause or the status).
using HttpDone = std::function<void(long status, std::string body, std::string error)>;

class IHttpTransport {
 public:
  virtual ~IHttpTransport() = default;
  // Starts `transfer`; `done` runs exactly once: from Poll, at once when the transfer cannot
  // start, or when the transport is destroyed with it in flight.
  virtual void Start(HttpTransfer transfer, HttpDone done) = 0;
  // Advances every transfer without waiting and completes the finished ones.
  virtual void Poll() = 0;
  virtual size_t inFlight() const = 0;
};

// The network module's entry point (C linkage, named kHttpTransportEntry): a transport with
// `settings`, or null with the reason in `why`.
using OpenHttpTransportFn = IHttpTransport* (*)(const HttpClientSettings* settings,
                                                std::string* why);
inline constexpr const char* kHttpTransportModule = "libpp_net_curl.so";
inline constexpr const char* kHttpTransportEntry = "pp_open_http_transport";

}  // namespace pp
