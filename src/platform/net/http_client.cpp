#include "platform/net/http_client.h"

#include <chrono>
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
  struct Queued {
    HttpTransfer transfer;
    std::shared_ptr<HttpRequest> request;
  };

  Impl(HttpClientSettings s, HttpTransportOpener o) : settings(s), open(std::move(o)) {}
  // What is still queued or in flight ends with its error, unlogged: nobody waits for it any
  // more. A transport still being opened is waited for.
  ~Impl() {
    closing = true;
    if (opening.valid()) opening.wait();
    for (Queued& q : queued)
      q.request->Finish(0, {}, q.request->url() + ": cancelled, client closed");
    transport.reset();
  }

  // Opening the transport loads a module: on another thread, from the Poll after the first
  // request, so that neither the frame that asks nor the next one waits for it.
  void StartOpening() {
    if (opening.valid() || opened) return;
    opening = std::async(std::launch::async, [open = open, settings = settings] {
      Opened o;
      if (open) o.transport = open(settings, &o.error);
      if (!o.transport && o.error.empty()) o.error = "no transport";
      return o;
    });
  }

  // Takes the transport once the opener has answered, without waiting for it; then starts or
  // fails what was queued meanwhile, in the order it was asked.
  void TakeTransportIfOpened() {
    if (opened || !opening.valid() ||
        opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
      return;
    Opened o = opening.get();
    opened = true;
    transport = std::move(o.transport);
    openError = std::move(o.error);
    if (!transport) Log("net: the network cannot be used, playing offline: " + openError);
    std::vector<Queued> waiting = std::move(queued);
    queued.clear();
    for (Queued& q : waiting) Send(std::move(q.transfer), q.request);
  }

  void Send(HttpTransfer transfer, const std::shared_ptr<HttpRequest>& request) {
    if (!transport) {
      request->Finish(0, {}, request->url() + ": " + openError);
      return;
    }
    transport->Start(std::move(transfer),
                     [this, request](long status, std::string body, std::string error) {
                       if (!error.empty() && !closing) Log("net: " + error);
                       request->Finish(status, std::move(body), std::move(error));
                     });
  }

  std::shared_ptr<HttpRequest> Start(HttpTransfer transfer) {
    auto request = std::make_shared<HttpRequest>(transfer.url);
    if (opened)
      Send(std::move(transfer), request);
    else
      queued.push_back({std::move(transfer), request});
    return request;
  }

  void Poll() {
    if (!queued.empty()) StartOpening();
    TakeTransportIfOpened();
    if (transport && transport->inFlight() > 0) transport->Poll();
  }

  size_t inFlight() const { return queued.size() + (transport ? transport->inFlight() : 0); }

  HttpClientSettings settings;
  HttpTransportOpener open;
  std::future<Opened> opening;
  std::unique_ptr<IHttpTransport> transport;
  std::vector<Queued> queued;  // asked before the transport was there
  bool opened = false;         // the opener has answered
  bool closing = false;        // being destroyed
  std::string openError;       // why there is no transport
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

void HttpClient::Poll() {
  impl_->Poll();
}

size_t HttpClient::inFlight() const {
  return impl_->inFlight();
}

}  // namespace pp
