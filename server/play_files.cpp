/*
 * Loads a folder of static files into memory once and answers requests under /play/ from that map.
 * The constructor reads the files, derives an ETag from each one's bytes and attaches a
 * neighbouring .gz copy where there is one. Without an index.html the map is emptied, and Answer
 * then gives the 503 page for the whole prefix. Answer only looks names up in the map, so a
 * request path is not used to open a file, and changes on disk show only in a newly constructed
 * object.
 */
#include "server/play_files.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <system_error>

#include "server/server_log.h"

namespace pp {
namespace {

constexpr std::string_view kGz = ".gz";
constexpr char kHtml[] = "text/html; charset=utf-8";

std::string_view TypeOf(std::string_view name) {
  static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
      {".html", kHtml},
      {".js", "text/javascript; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".data", "application/octet-stream"},
      {".css", "text/css; charset=utf-8"},
      {".png", "image/png"},
      {".json", "application/json"},
      {".ttf", "font/ttf"},
  };
  // The match is case-sensitive: "logo.png" is image/png, but "LOGO.PNG" falls through to the
  // general binary type.
  for (const auto& [ext, type] : kTypes)
    if (name.ends_with(ext)) return type;
  return "application/octet-stream";
}

// "name.0123456789ab.ext": a name that carries its content's hash never changes content.
bool HashNamed(std::string_view name) {
  const size_t last = name.rfind('.');
  // In "game.0123456789ab.js" the last dot is at 17, the hash fills 5 to 16 and the dot before it
  // is at 4. Below 13 there is no room for a dot and 12 digits, and the unsigned subtractions
  // would wrap.
  if (last == std::string_view::npos || last < 13) return false;
  const std::string_view hash = name.substr(last - 12, 12);
  if (name[last - 13] != '.') return false;
  for (char c : hash)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

HttpResponse NoBuild(const std::filesystem::path& folder) {
  std::string body =
      "<!doctype html><meta charset=\"utf-8\"><title>Pulp Parade</title>"
      "<p>This score server has no browser build of the game to hand out.</p>"
      "<p>Build it with <code>make web</code> (it lands in <code>build/web/play</code>) and "
      "start <code>pulp-scores</code> again, or point <code>--play</code> at the folder that "
      "holds it. Looked in: <code>";
  for (char c : folder.string()) {  // the folder is the operator's, but it is still text
    // In element text only "<" and "&" can start markup, so the other characters go in unchanged.
    if (c == '<')
      body += "&lt;";
    else if (c == '&')
      body += "&amp;";
    else
      body += c;
  }
  body += "</code></p><p><a href=\"/\">Leaderboard</a></p>";
  return {503, kHtml, std::move(body), {{"Cache-Control", "no-store"}}};
}

}  // namespace

// Walks the comma-separated items. For "br, gzip;q=0.5" the item "br" is passed over, then "gzip"
// is found with weight 0.5, which is above 0, so the answer is true.
bool AcceptsGzip(std::string_view value) {
  size_t at = 0;
  while (at <= value.size()) {
    // A missing comma gives npos, which the minimum turns into the end of the value. `at` then
    // becomes size + 1 and ends the loop after the last item.
    const size_t end = std::min(value.find(',', at), value.size());
    std::string_view item = value.substr(at, end - at);
    at = end + 1;
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    const size_t semi = item.find(';');
    std::string_view coding = item.substr(0, semi);
    while (!coding.empty() && coding.back() == ' ') coding.remove_suffix(1);
    if (coding != "gzip" && coding != "*") continue;
    if (semi == std::string_view::npos) return true;
    std::string_view params = item.substr(semi + 1);
    const size_t q = params.find("q=");
    if (q == std::string_view::npos) return true;
    return std::strtod(std::string(params.substr(q + 2)).c_str(), nullptr) > 0;
  }
  return false;
}

PlayFiles::PlayFiles(std::filesystem::path folder) : folder_(std::move(folder)) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
    const std::string name = entry.path().filename().string();
    // A .gz file is not listed under its own name; it is picked up below as the compressed copy of
    // the file it is named after.
    if (!entry.is_regular_file(error) || name.ends_with(kGz) || name.starts_with(".")) continue;
    auto bytes = ReadFile(entry.path());
    if (!bytes) {
      Log(LogLevel::kWarning, "cannot read %s; /play/ goes without it", entry.path().c_str());
      continue;
    }
    File file;
    // The quotes are part of the ETag syntax. They are stored with the tag so that Answer can send
    // it and compare it with If-None-Match as it stands.
    file.etag = std::to_string(std::hash<std::string>{}(*bytes));
    file.etag.insert(file.etag.begin(), '"');
    file.etag.push_back('"');
    file.bytes = std::move(*bytes);
    if (auto gzip = ReadFile(entry.path().string() + std::string(kGz))) file.gzip = *gzip;
    files_.emplace(name, std::move(file));
  }
  if (!files_.contains("index.html")) {
    files_.clear();
    Log(LogLevel::kWarning, "no browser build of the game in %s (make web); /play/ says so",
        folder_.c_str());
  }
}

std::filesystem::path PlayFiles::DefaultFolder() {
  std::error_code error;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "web/play";
  // From build/bin/<executable> the first parent is build/bin and the second is build. If the link
  // cannot be read, the fallback above is relative to the working directory.
  return executable.parent_path().parent_path() / "web" / "play";
}

std::optional<HttpResponse> PlayFiles::Answer(const HttpRequest& request) const {
  // The redirect adds the final slash, without which a browser would resolve the page's relative
  // links against "/" instead of "/play/".
  if (request.path == "/play")
    return HttpResponse{301, kHtml, "", {{"Location", std::string(kPrefix)}}};
  if (!request.path.starts_with(kPrefix)) return std::nullopt;
  if (files_.empty()) return NoBuild(folder_);
  std::string_view name = std::string_view(request.path).substr(kPrefix.size());
  if (name.empty()) name = "index.html";
  const auto it = files_.find(name);
  if (it == files_.end())
    return HttpResponse{404, "text/plain; charset=utf-8", "Error: no such file\n", {}};
  const File& file = it->second;
  HttpResponse response{200, std::string(TypeOf(name)), {}, {}};
  // "no-cache" lets a browser keep its copy but makes it ask again before each use, which the ETag
  // can then answer with a short 304.
  response.headers.emplace_back(
      "Cache-Control", HashNamed(name) ? "public, max-age=31536000, immutable" : "no-cache");
  response.headers.emplace_back("ETag", file.etag);
  // Tells shared caches to keep the gzip and the plain answer apart, so a client that refuses gzip
  // is not handed the compressed one.
  response.headers.emplace_back("Vary", "Accept-Encoding");
  if (request.ifNoneMatch == file.etag) {
    response.status = 304;
    return response;
  }
  if (!file.gzip.empty() && AcceptsGzip(request.acceptEncoding)) {
    response.headers.emplace_back("Content-Encoding", "gzip");
    response.body = file.gzip;
  } else {
    response.body = file.bytes;
  }
  return response;
}

}  // namespace pp
