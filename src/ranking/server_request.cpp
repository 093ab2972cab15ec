/*
 * Starts form posts and GET requests through the engine's current HTTP client, looked up anew for
 * each call.
 */
#include "ranking/server_request.h"

#include <utility>

#include "platform/components/engine_services.h"
#include "platform/log/log.h"
#include "platform/net/http_client.h"

namespace pp {
namespace {

HttpRequestPtr Unsent(const std::string& url) {
  auto request = std::make_shared<HttpRequest>(url);
  // Status 0 with an error text is what FailureOf reads as kUnreachable, so waiting callers need
  // no separate case for a missing client.
  request->Finish(0, {}, "no HTTP client to reach " + url);
  Log(request->error());
  return request;
}

}  // namespace

HttpRequestPtr SendForm(std::string url, const FormFields& fields) {
  HttpClient* http = EngineServices::Current().http;
  return http ? http->Post(std::move(url), fields) : Unsent(url);
}

HttpRequestPtr SendGet(std::string url) {
  HttpClient* http = EngineServices::Current().http;
  return http ? http->Get(std::move(url)) : Unsent(url);
}

}  // namespace pp
