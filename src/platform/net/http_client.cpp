#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <cmath>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/log/log.h"

namespace pp {
namespace {

constexpr std::string_view kFileScheme = "file://";

std::string EscapeFileUrl(std::string url) {
  if (!url.starts_with(kFileScheme)) return url;
  return std::string(kFileScheme) +
         PercentEncode(std::string_view(url).substr(kFileScheme.size()), "/-._~");
}

long Millis(double seconds) {
  return static_cast<long>(std::llround(seconds * 1000));
}

void InitCurlOnce() {
  static const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (init != CURLE_OK)
    Log(std::string("net: curl initialisation failed: ") + curl_easy_strerror(init));
}

// An easy handle with everything that must outlive it until the transfer ends.
struct Transfer {
  Transfer(std::shared_ptr<HttpRequest> r, size_t maxBody)
      : easy(curl_easy_init()), request(std::move(r)), maxBodyBytes(maxBody) {}
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    curl_mime_free(mime);
    curl_slist_free_all(headers);
  }
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  static size_t Write(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const size_t n = size * count;
    if (t->body.size() + n > t->maxBodyBytes) {
      t->tooLarge = true;
      return 0;  // makes curl end the transfer with a write error
    }
    t->body.append(data, n);
    return n;
  }

  std::string ErrorFor(CURLcode result) const {
    const std::string& url = request->url();
    if (tooLarge) return url + ": answer larger than " + std::to_string(maxBodyBytes) + " bytes";
    if (result != CURLE_OK)
      return url + ": " + (errorText[0] ? errorText : curl_easy_strerror(result));
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 400) return url + ": HTTP " + std::to_string(status);
    return {};
  }

  CURL* easy;
  std::shared_ptr<HttpRequest> request;
  size_t maxBodyBytes;
  std::string body;
  std::string postBody;
  curl_mime* mime = nullptr;
  curl_slist* headers = nullptr;
  bool tooLarge = false;
  char errorText[CURL_ERROR_SIZE] = {};
};

}  // namespace

struct HttpClient::Impl {
  explicit Impl(HttpClientSettings s) : settings(s) {
    InitCurlOnce();
    multi = curl_multi_init();
  }
  ~Impl() {
    for (auto& [easy, transfer] : transfers) {
      curl_multi_remove_handle(multi, easy);
      transfer->request->Finish(0, {}, transfer->request->url() + ": cancelled, client closed");
    }
    transfers.clear();
    curl_multi_cleanup(multi);
  }

  // A transfer of `url` with the options every request shares.
  std::unique_ptr<Transfer> NewTransfer(std::string url) {
    auto t = std::make_unique<Transfer>(std::make_shared<HttpRequest>(std::move(url)),
                                        settings.maxBodyBytes);
    if (!t->easy) return t;
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, t->request->url().c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Millis(settings.timeoutSeconds));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Millis(settings.connectTimeoutSeconds));
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "pulp-parade");
    // Servers that do not answer "Expect: 100-continue" would stall every larger post.
    t->headers = curl_slist_append(nullptr, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    return t;
  }

  std::shared_ptr<HttpRequest> Start(std::unique_ptr<Transfer> t) {
    std::shared_ptr<HttpRequest> request = t->request;
    if (!t->easy || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
      Fail(*request, request->url() + ": cannot start the transfer");
      return request;
    }
    CURL* easy = t->easy;
    transfers.emplace(easy, std::move(t));
    return request;
  }

  void Complete(CURL* easy, CURLcode result) {
    const auto it = transfers.find(easy);
    if (it == transfers.end()) return;
    Transfer& t = *it->second;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    const std::string error = t.ErrorFor(result);
    if (error.empty()) {
      t.request->Finish(status, std::move(t.body), {});
    } else {
      Log("net: " + error);
      t.request->Finish(status, {}, error);
    }
    curl_multi_remove_handle(multi, easy);
    transfers.erase(it);
  }

  static void Fail(HttpRequest& request, const std::string& error) {
    Log("net: " + error);
    request.Finish(0, {}, error);
  }

  HttpClientSettings settings;
  CURLM* multi = nullptr;
  std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers;
};

HttpClient::HttpClient(HttpClientSettings settings) : impl_(std::make_unique<Impl>(settings)) {}

HttpClient::~HttpClient() = default;

std::shared_ptr<HttpRequest> HttpClient::Post(std::string url, const FormFields& fields) {
  auto t = impl_->NewTransfer(std::move(url));
  if (t->easy) {
    t->postBody = FormUrlEncode(fields);
    curl_easy_setopt(t->easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(t->postBody.size()));
    curl_easy_setopt(t->easy, CURLOPT_POSTFIELDS, t->postBody.c_str());
  }
  return impl_->Start(std::move(t));
}

std::shared_ptr<HttpRequest> HttpClient::PostMultipart(std::string url, const FormFields& fields,
                                                       FilePart file) {
  auto t = impl_->NewTransfer(std::move(url));
  if (t->easy) {
    t->mime = curl_mime_init(t->easy);
    for (const auto& [name, value] : fields) {
      curl_mimepart* part = curl_mime_addpart(t->mime);
      curl_mime_name(part, name.c_str());
      curl_mime_data(part, value.data(), value.size());
    }
    curl_mimepart* part = curl_mime_addpart(t->mime);
    curl_mime_name(part, file.fieldName.c_str());
    curl_mime_filename(part, file.fileName.c_str());
    if (!file.contentType.empty()) curl_mime_type(part, file.contentType.c_str());
    curl_mime_data(part, reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
    curl_easy_setopt(t->easy, CURLOPT_MIMEPOST, t->mime);
  }
  return impl_->Start(std::move(t));
}

std::shared_ptr<HttpRequest> HttpClient::Get(std::string url) {
  auto t = impl_->NewTransfer(EscapeFileUrl(std::move(url)));
  if (t->easy) curl_easy_setopt(t->easy, CURLOPT_HTTPGET, 1L);
  return impl_->Start(std::move(t));
}

void HttpClient::Poll() {
  if (impl_->transfers.empty()) return;
  int running = 0;
  curl_multi_perform(impl_->multi, &running);
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &queued)) {
    if (msg->msg == CURLMSG_DONE) impl_->Complete(msg->easy_handle, msg->data.result);
  }
}

size_t HttpClient::inFlight() const {
  return impl_->transfers.size();
}

}  // namespace pp
