#pragma once
// Starting the score server's transfers through the engine's HTTP client. Without a client the
// request comes back already finished with an error, so callers see a network failure.
#include <memory>
#include <string>

#include "platform/net/form_encoding.h"
#include "platform/net/http_request.h"

namespace pp {

using HttpRequestPtr = std::shared_ptr<HttpRequest>;

// A URL-encoded form post, fields in the given order.
HttpRequestPtr SendForm(std::string url, const FormFields& fields);
HttpRequestPtr SendGet(std::string url);

}  // namespace pp
