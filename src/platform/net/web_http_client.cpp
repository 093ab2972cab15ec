// HttpClient in the browser: transfers go through the page's fetch, which works while the loop
// waits for the next frame; Poll completes the ones that ended. "file://" addresses read the
// in-memory file system at once.
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <utility>

#include "platform/log/log.h"
#include "platform/net/http_client.h"

// The page's side, in web_http_client.js.
extern "C" {
void pp_http_start(int id, const char* url, const char* contentType, const uint8_t* body,
                   int length, int isPost, double timeoutMs, double maxBytes);
// The next finished transfer: its id, or 0 when none has ended since the last call.
int pp_http_next(int* status, int* length);
// The body (length bytes) and error text (NUL-ended, at most `capacity`) of the one just taken.
void pp_http_take(uint8_t* body, char* error, int capacity);
void pp_http_abandon(int id);
}

namespace pp {
namespace {

constexpr std::string_view kFileScheme = "file://";
// PostMultipart announces this string in the content type and MultipartBody splits the parts with
// it, so both must use the same one. Each delimiter puts two more dashes in front: "--" plus
// "----pulp" gives "------pulp".
constexpr char kBoundary[] = "----pulp-parade-form-7d3f0c9a21";

std::string MultipartBody(const FormFields& fields, const FilePart& file) {
  std::string body;
  for (const auto& [name, value] : fields)
    body += std::string("--") + kBoundary + "\r\nContent-Disposition: form-data; name=\"" + name +
            "\"\r\n\r\n" + value + "\r\n";
  body += std::string("--") + kBoundary + "\r\nContent-Disposition: form-data; name=\"" +
          file.fieldName + "\"; filename=\"" + file.fileName + "\"\r\n";
  if (!file.contentType.empty()) body += "Content-Type: " + file.contentType + "\r\n";
  body += "\r\n";
  body.append(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
  // The line break before a delimiter belongs to the delimiter, not to the file, so the bytes
  // arrive unchanged; the trailing "--" marks the end of the form.
  body += std::string("\r\n--") + kBoundary + "--\r\n";
  return body;
}

}  // namespace

struct HttpClient::Impl {
  explicit Impl(HttpClientSettings s) : settings(s) {}
  // Requests are shared with callers and can outlive the client. Each one still under way is
  // dropped on the page's side and finished with an error here, since no later Poll could complete
  // it.
  ~Impl() {
    for (auto& [id, request] : transfers) {
      pp_http_abandon(id);
      request->Finish(0, {}, request->url() + ": cancelled, client closed");
    }
  }

  std::shared_ptr<HttpRequest> Start(std::string url, const std::string& contentType,
                                     const std::string& body, bool post) {
    auto request = std::make_shared<HttpRequest>(std::move(url));
    const int id = nextId++;
    transfers.emplace(id, request);
    // The request keeps the URL alive, but the content type and body are borrowed from the caller,
    // so those pointers can be relied on only during this call.
    pp_http_start(id, request->url().c_str(), contentType.c_str(),
                  reinterpret_cast<const uint8_t*>(body.data()), static_cast<int>(body.size()),
                  post, settings.timeoutSeconds * 1000, static_cast<double>(settings.maxBodyBytes));
    return request;
  }

  std::shared_ptr<HttpRequest> ReadFile(std::string url) {
    auto request = std::make_shared<HttpRequest>(url);
    const std::string path = url.substr(kFileScheme.size());
    std::ifstream in(path, std::ios::binary);
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reading through the buffer iterators leaves the stream's flags alone, so this catches a
    // failed open, while an empty file passes and gives an empty body.
    if (!in.good() && !in.eof()) {
      Log("net: " + url + ": cannot read the file");
      request->Finish(0, {}, url + ": cannot read the file");
    } else if (body.size() > settings.maxBodyBytes) {
      request->Finish(
          0, {}, url + ": answer larger than " + std::to_string(settings.maxBodyBytes) + " bytes");
    } else {
      // No HTTP status exists for a file: success is status 0 with an empty error text.
      request->Finish(0, std::move(body), {});
    }
    return request;
  }

  HttpClientSettings settings;
  // Starts at 1 because pp_http_next returns 0 for no finished transfer, which ends Poll's loop.
  int nextId = 1;
  std::unordered_map<int, std::shared_ptr<HttpRequest>> transfers;
};

HttpClient::HttpClient(HttpClientSettings settings) : impl_(std::make_unique<Impl>(settings)) {}

HttpClient::~HttpClient() = default;

std::shared_ptr<HttpRequest> HttpClient::Post(std::string url, const FormFields& fields) {
  return impl_->Start(std::move(url), "application/x-www-form-urlencoded", FormUrlEncode(fields),
                      true);
}

std::shared_ptr<HttpRequest> HttpClient::PostMultipart(std::string url, const FormFields& fields,
                                                       FilePart file) {
  return impl_->Start(std::move(url), std::string("multipart/form-data; boundary=") + kBoundary,
                      MultipartBody(fields, file), true);
}

std::shared_ptr<HttpRequest> HttpClient::Get(std::string url) {
  if (url.starts_with(kFileScheme)) return impl_->ReadFile(std::move(url));
  return impl_->Start(std::move(url), "", "", false);
}

void HttpClient::Poll() {
  if (impl_->transfers.empty()) return;
  int status = 0, length = 0;
  while (int id = pp_http_next(&status, &length)) {
    std::string body(static_cast<size_t>(length), '\0');
    char error[512];
    pp_http_take(reinterpret_cast<uint8_t*>(body.data()), error, sizeof error);
    const auto it = impl_->transfers.find(id);
    if (it == impl_->transfers.end()) continue;
    std::shared_ptr<HttpRequest> request = std::move(it->second);
    // Removed before Finish, so a request is finished once and inFlight no longer counts it by
    // then.
    impl_->transfers.erase(it);
    if (error[0]) {
      Log(std::string("net: ") + error);
      // The status is passed on with the error, but the body is dropped.
      request->Finish(status, {}, error);
    } else {
      request->Finish(status, std::move(body), {});
    }
  }
}

size_t HttpClient::inFlight() const {
  return impl_->transfers.size();
}

}  // namespace pp
