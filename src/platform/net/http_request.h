#pragma once
// One HTTP (or file://) transfer as its users see it: filled in by HttpClient::Poll on the main
// thread, read by whoever holds it. It stays valid after the client is gone.
#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "platform/image/texture.h"

namespace pp {

class HttpRequest {
 public:
  explicit HttpRequest(std::string url) : url_(std::move(url)) {}

  const std::string& url() const { return url_; }
  bool isDone() const { return done_; }
  // Empty on success. Transport failures and HTTP statuses of 400 and above are errors; the
  // text names the address and the cause or status.
  const std::string& error() const { return error_; }
  // The HTTP status, 0 before an answer arrives and for file:// transfers.
  long status() const { return status_; }
  // The body; empty until done and whenever error() is set.
  const std::string& text() const { return body_; }
  std::span<const uint8_t> bytes() const {
    return {reinterpret_cast<const uint8_t*>(body_.data()), body_.size()};
  }
  // The body decoded as an image, once; nullptr while not done, on error, or when the body is
  // not an image (logged once).
  TexturePtr texture();

  // Called once by the transfer that owns this request. A non-empty `error` drops the body.
  void Finish(long status, std::string body, std::string error);

 private:
  std::string url_;
  bool done_ = false;
  long status_ = 0;
  std::string body_;
  std::string error_;
  bool decoded_ = false;
  TexturePtr texture_;
};

}  // namespace pp
