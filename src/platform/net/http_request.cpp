/*
 * Keeps the outcome of one transfer: the first Finish call wins, and texture() decodes at its
 * first use after success, remembering even a failed decode.
 */
#include "platform/net/http_request.h"

#include <utility>

#include "platform/image/image_codec.h"

namespace pp {

TexturePtr HttpRequest::texture() {
  if (done_ && error_.empty() && !decoded_) {
    decoded_ = true;
    texture_ = DecodeImage(bytes(), url_);
  }
  return texture_;
}

void HttpRequest::Finish(long status, std::string body, std::string error) {
  if (done_) return;
  done_ = true;
  status_ = status;
  error_ = std::move(error);
  if (error_.empty()) body_ = std::move(body);
}

}  // namespace pp
