#pragma once
// HTTP over libcurl's multi interface, driven from the main loop: starting a request never
// blocks, and Poll() (once per frame) moves every transfer on and completes the finished ones.
// Requests are never cancelled by their users; destroying the client cancels what is in flight.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/form_encoding.h"
#include "platform/net/http_request.h"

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

class HttpClient {
 public:
  explicit HttpClient(HttpClientSettings settings = {});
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
  size_t inFlight() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pp
