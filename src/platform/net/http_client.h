#pragma once
// HTTP driven from the main loop: starting a request never blocks, and Poll() (once per frame)
// moves every transfer on and completes the finished ones. Requests are never cancelled by
// their users; destroying the client cancels what is in flight.
//
// The transfers themselves are made by a transport (http_transport.h): by default the network
// module beside the program, opened on another thread from the first Poll after the first
// request, so a run that asks nothing never loads it and no frame waits for it. Requests made
// meanwhile wait in order and start at the first Poll that finds the transport open. When
// it cannot be had, one log line says why and every request ends with that error: the game
// plays on offline.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/form_encoding.h"
#include "platform/net/http_request.h"
#include "platform/net/http_transport.h"

namespace pp {

// Makes the transport, or null with the reason in `why`.
using HttpTransportOpener =
    std::function<std::unique_ptr<IHttpTransport>(const HttpClientSettings&, std::string* why)>;

// The network module's transport (loaded once per process), or null with the reason.
std::unique_ptr<IHttpTransport> OpenHttpTransportModule(const HttpClientSettings& settings,
                                                        std::string* why);

class HttpClient {
 public:
  // With the network module's transport (on the desktop; the page's fetch in the browser).
  explicit HttpClient(HttpClientSettings settings = {});
  // With the transport `open` makes (desktop builds).
  HttpClient(HttpClientSettings settings, HttpTransportOpener open);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // application/x-www-form-urlencoded, fields in the given order.
  std::shared_ptr<HttpRequest> Post(std::string url, const FormFields& fields);
  // multipart/form-data: the text fields in order, then the file.
  std::shared_ptr<HttpRequest> PostMultipart(std::string url, const FormFields& fields,
                                             FilePart file);
  // Also reads local files: "file://" followed by a plain path (escaped here, so spaces and
  // "#" in it are fine).
  std::shared_ptr<HttpRequest> Get(std::string url);

  // Advances every transfer without waiting and completes the finished ones. Returns at once
  // when nothing is in flight.
  void Poll();
  // Requests not yet done, those waiting for the transport included.
  size_t inFlight() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pp
