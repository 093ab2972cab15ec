#include "platform/net/http_client.h"

#include <future>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/device/loadable_module.h"
#include "platform/log/log.h"

namespace pp {
namespace {

constexpr std::string_view kFileScheme = "file://";

std::string EscapeFileUrl(std::string url) {
  if (!url.starts_with(kFileScheme)) return url;
  return std::string(kFileScheme) +
         PercentEncode(std::string_view(url).substr(kFileScheme.size()), "/-._~");
}

}  // namespace

std::unique_ptr<IHttpTransport> OpenHttpTransportModule(const HttpClientSettings& settings,
                                                        std::string* why) {
  auto open = reinterpret_cast<OpenHttpTransportFn>(
      LoadModuleSymbol(kHttpTransportModule, kHttpTransportEntry, why));
  if (!open) return nullptr;
  return std::unique_ptr<IHttpTransport>(open(&settings, why));
}

struct HttpClient::Impl {
  struct Opened {
    std::unique_ptr<IHttpTransport> transport;
    std::string error;
  };

  Impl(HttpClientSettings s, HttpTransportOpener o) : settings(s), open(std::move(o)) {}
  // What is still in flight ends with its error, unlogged: nobody waits for it any more. A
  // transport still being opened is waited for.
  ~Impl() {
    closing = true;
    if (opening.valid()) opening.wait();
    transport.reset();
  }

  // Opening the transport loads a module: on another thread, so that it overlaps whatever the
  // program does until its first request.
  void StartOpening() {
    if (opening.valid() || opened) return;
    opening = std::async(std::launch::async, [open = open, settings = settings] {
      Opened o;
      if (open) o.transport = open(settings, &o.error);
      if (!o.transport && o.error.empty()) o.error = "no transport";
      return o;
    });
  }

  // The first request waits for the transport, so a request always starts in the frame that
  // makes it, however long the module took to load.
  void TakeTransport() {
    if (opened) return;
    StartOpening();
    Opened o = opening.get();
    opened = true;
    transport = std::move(o.transport);
    openError = std::move(o.error);
    if (!transport) Log("net: the network cannot be used, playing offline: " + openError);
  }

  std::shared_ptr<HttpRequest> Start(HttpTransfer transfer) {
    auto request = std::make_shared<HttpRequest>(transfer.url);
    TakeTransport();
    if (!transport) {
      request->Finish(0, {}, request->url() + ": " + openError);
      return request;
    }
    transport->Start(std::move(transfer),
                     [this, request](long status, std::string body, std::string error) {
                       if (!error.empty() && !closing) Log("net: " + error);
                       request->Finish(status, std::move(body), std::move(error));
                     });
    return request;
  }

  HttpClientSettings settings;
  HttpTransportOpener open;
  std::future<Opened> opening;
  std::unique_ptr<IHttpTransport> transport;
  bool opened = false;    // the opener has answered
  bool closing = false;   // being destroyed
  std::string openError;  // why there is no transport
};

HttpClient::HttpClient(HttpClientSettings settings)
    : HttpClient(settings, OpenHttpTransportModule) {}

HttpClient::HttpClient(HttpClientSettings settings, HttpTransportOpener open)
    : impl_(std::make_unique<Impl>(settings, std::move(open))) {}

HttpClient::~HttpClient() = default;

std::shared_ptr<HttpRequest> HttpClient::Post(std::string url, const FormFields& fields) {
  HttpTransfer t;
  t.kind = HttpTransfer::Kind::PostForm;
  t.url = std::move(url);
  t.body = FormUrlEncode(fields);
  return impl_->Start(std::move(t));
}

std::shared_ptr<HttpRequest> HttpClient::PostMultipart(std::string url, const FormFields& fields,
                                                       FilePart file) {
  HttpTransfer t;
  t.kind = HttpTransfer::Kind::PostMultipart;
  t.url = std::move(url);
  t.fields = fields;
  t.file = std::move(file);
  return impl_->Start(std::move(t));
}

std::shared_ptr<HttpRequest> HttpClient::Get(std::string url) {
  HttpTransfer t;
  t.url = EscapeFileUrl(std::move(url));
  return impl_->Start(std::move(t));
}

void HttpClient::Prepare() {
  impl_->StartOpening();
}

void HttpClient::Poll() {
  if (impl_->transport && impl_->transport->inFlight() > 0) impl_->transport->Poll();
}

size_t HttpClient::inFlight() const {
  return impl_->transport ? impl_->transport->inFlight() : 0;
}

}  // namespace pp
