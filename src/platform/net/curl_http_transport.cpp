// The network module: HTTP over libcurl's multi interface behind IHttpTransport. It is built as
// a shared module of its own, so only a program that makes a request loads libcurl.
#include <curl/curl.h>

#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/net/http_transport.h"

namespace pp {
namespace {

// Rounds to the nearest millisecond: 10 seconds gives 10000, 0.0004 gives 0. For curl a total
// timeout of 0 means no limit, and a connect timeout of 0 means its built-in default.
long Millis(double seconds) {
  return static_cast<long>(std::llround(seconds * 1000));
}

// An easy handle with everything that must outlive it until the transfer ends.
struct Transfer {
  Transfer(HttpTransfer asked, HttpDone d, size_t maxBody)
      : easy(curl_easy_init()), what(std::move(asked)), done(std::move(d)), maxBodyBytes(maxBody) {}
  ~Transfer() {
    // The easy handle goes first, since it still refers to the form and the header list. Both of
    // those may be null here, which their free functions accept.
    if (easy) curl_easy_cleanup(easy);
    curl_mime_free(mime);
    curl_slist_free_all(headers);
  }
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  static size_t Write(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const size_t n = size * count;
    // Checked before appending, so the body never grows past the limit: with a limit of 100 and 90
    // bytes held, a chunk of 10 is kept and one of 11 ends the transfer.
    if (t->body.size() + n > t->maxBodyBytes) {
      t->tooLarge = true;
      return 0;  // makes curl end the transfer with a write error
    }
    t->body.append(data, n);
    return n;
  }

  // The size limit is tested first because curl itself would only report a write error for it.
  // After that comes curl's own failure, with the detailed text when there is one, and last the
  // HTTP status: 404 is an error, 304 is not. An empty result means success.
  std::string ErrorFor(CURLcode result) const {
    const std::string& url = what.url;
    if (tooLarge) return url + ": answer larger than " + std::to_string(maxBodyBytes) + " bytes";
    if (result != CURLE_OK)
      return url + ": " + (errorText[0] ? errorText : curl_easy_strerror(result));
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 400) return url + ": HTTP " + std::to_string(status);
    return {};
  }

  // Moves the callback out, so this must be called only once per transfer. With an error the
  // callback gets an empty body, even if part of an answer or an error page had arrived.
  void Finish(long status, std::string error) {
    HttpDone d = std::move(done);
    if (error.empty())
      d(status, std::move(body), {});
    else
      d(status, {}, std::move(error));
  }

  CURL* easy;
  HttpTransfer what;
  HttpDone done;
  size_t maxBodyBytes;
  std::string body;
  curl_mime* mime = nullptr;
  curl_slist* headers = nullptr;
  bool tooLarge = false;
  char errorText[CURL_ERROR_SIZE] = {};
};

class CurlTransport final : public IHttpTransport {
 public:
  explicit CurlTransport(const HttpClientSettings& s) : settings_(s), multi_(curl_multi_init()) {}
  ~CurlTransport() override {
    for (auto& [easy, transfer] : transfers_) {
      // Each handle leaves the multi handle before clear() frees it, and the multi handle is
      // cleaned up last.
      curl_multi_remove_handle(multi_, easy);
      transfer->Finish(0, transfer->what.url + ": cancelled, client closed");
    }
    transfers_.clear();
    curl_multi_cleanup(multi_);
  }

  void Start(HttpTransfer what, HttpDone done) override {
    // Held by pointer because curl keeps the addresses of this object and its error buffer; moving
    // the pointer into the map leaves them unchanged.
    auto t = std::make_unique<Transfer>(std::move(what), std::move(done), settings_.maxBodyBytes);
    if (!t->easy || !multi_) {
      t->Finish(0, t->what.url + ": cannot start the transfer");
      return;
    }
    SetCommonOptions(*t);
    SetBody(*t);
    // The options are set before the handle is added. No data moves yet: the transfer first
    // advances in the next Poll.
    if (curl_multi_add_handle(multi_, t->easy) != CURLM_OK) {
      t->Finish(0, t->what.url + ": cannot start the transfer");
      return;
    }
    CURL* easy = t->easy;
    transfers_.emplace(easy, std::move(t));
  }

  void Poll() override {
    if (transfers_.empty()) return;
    int running = 0;
    curl_multi_perform(multi_, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
      // The result is passed by value because Complete removes the handle, after which curl's
      // message is no longer valid.
      if (msg->msg == CURLMSG_DONE) Complete(msg->easy_handle, msg->data.result);
    }
  }

  size_t inFlight() const override { return transfers_.size(); }

 private:
  void SetCommonOptions(Transfer& t) const {
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, t.what.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
    // Keeps curl from using signals for timeouts, which would affect the whole process and its
    // other threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Millis(settings_.timeoutSeconds));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Millis(settings_.connectTimeoutSeconds));
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    // Narrower than the list for the first address: a file may be asked for directly, but a
    // redirect cannot lead to one.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "pulp-parade");
    // Servers that do not answer "Expect: 100-continue" would stall every larger post.
    t.headers = curl_slist_append(nullptr, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
  }

  static void SetBody(Transfer& t) {
    CURL* e = t.easy;
    switch (t.what.kind) {
      case HttpTransfer::Kind::Get:
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        break;
      case HttpTransfer::Kind::PostForm:
        // The explicit size lets the body contain zero bytes. curl does not copy the data set by
        // the next call, so the body stays in the Transfer until the end.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(t.what.body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.what.body.c_str());
        break;
      case HttpTransfer::Kind::PostMultipart: {
        t.mime = curl_mime_init(e);
        for (const auto& [name, value] : t.what.fields) {
          curl_mimepart* part = curl_mime_addpart(t.mime);
          curl_mime_name(part, name.c_str());
          curl_mime_data(part, value.data(), value.size());
        }
        const FilePart& file = t.what.file;
        curl_mimepart* part = curl_mime_addpart(t.mime);
        curl_mime_name(part, file.fieldName.c_str());
        curl_mime_filename(part, file.fileName.c_str());
        if (!file.contentType.empty()) curl_mime_type(part, file.contentType.c_str());
        // curl copies the bytes into the part, and the explicit size keeps zero bytes in the file
        // intact.
        curl_mime_data(part, reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
        curl_easy_setopt(e, CURLOPT_MIMEPOST, t.mime);
        break;
      }
    }
  }

  void Complete(CURL* easy, CURLcode result) {
    const auto it = transfers_.find(easy);
    // A handle not in the map has no callback waiting, so there is nothing to finish.
    if (it == transfers_.end()) return;
    // Taken out of the map before the callback runs, so the callback may start another transfer
    // without disturbing this one, and inFlight no longer counts it. The local pointer keeps the
    // handle alive for the status query and frees it on return.
    std::unique_ptr<Transfer> t = std::move(it->second);
    transfers_.erase(it);
    curl_multi_remove_handle(multi_, easy);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    t->Finish(status, t->ErrorFor(result));
  }

  HttpClientSettings settings_;
  CURLM* multi_;
  std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace
}  // namespace pp

extern "C" __attribute__((visibility("default"))) pp::IHttpTransport* pp_open_http_transport(
    const pp::HttpClientSettings* settings, std::string* why) {
  // The static runs curl's global setup once per process, even with several threads calling. Its
  // result is kept, so after a failure every later call returns null with the same reason.
  static const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (init != CURLE_OK) {
    if (why) *why = std::string("curl initialisation failed: ") + curl_easy_strerror(init);
    return nullptr;
  }
  // The caller owns the returned transport and must delete it; null settings select the defaults.
  return new pp::CurlTransport(settings ? *settings : pp::HttpClientSettings{});
}
