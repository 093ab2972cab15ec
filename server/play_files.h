#pragma once
// The browser build of the game under /play/: its files read once at start-up and answered from
// memory with their types, a gzip copy for clients that accept it, and cache rules that keep
// hash-named files for good while the page itself is revalidated. Without a build, /play/ says
// so and how to make one.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "server/http_daemon.h"

namespace pp {

class PlayFiles {
 public:
  static constexpr std::string_view kPrefix = "/play/";

  // Reads the regular files of `folder` (not its subfolders); a missing folder gives none.
  explicit PlayFiles(std::filesystem::path folder);

  // build/web/play beside the executable's build/bin.
  static std::filesystem::path DefaultFolder();

  const std::filesystem::path& folder() const { return folder_; }
  bool empty() const { return files_.empty(); }

  // The answer for a GET of `request.path` under /play (also "/play" itself, sent to
  // "/play/"); nothing when the path is not under /play.
  std::optional<HttpResponse> Answer(const HttpRequest& request) const;

 private:
  struct File {
    std::string bytes;
    std::string gzip;  // empty when there is no .gz copy
    std::string etag;
  };

  std::filesystem::path folder_;
  std::map<std::string, File, std::less<>> files_;
};

// True when an Accept-Encoding value admits gzip (a "q=0" refuses it).
bool AcceptsGzip(std::string_view acceptEncoding);

}  // namespace pp
