/*
 * Finds the user's pictures folder from environment variables and the user-dirs.dirs file, lists
 * the picture files in it, and checks a file's leading bytes. The environment is read through the
 * EnvReader passed in, so a caller can supply its own in place of ProcessEnvironment.
 * UserPicturesFolder may return an empty path or one that does not exist, and ListPictureFiles
 * accepts both. Listing does not look at content; LooksLikePicture is the separate check for that.
 */
#include "platform/services/picture_folders.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "platform/log/log.h"

namespace pp {
namespace {

// A variable set to an empty text counts as unset, so the fallbacks in UserPicturesFolder apply to
// it as well.
std::optional<std::string> NonEmpty(const EnvReader& env, const char* name) {
  std::optional<std::string> v = env(name);
  if (v && v->empty()) return std::nullopt;
  return v;
}

// The value of `XDG_PICTURES_DIR="..."` in user-dirs.dirs, with $HOME expanded.
std::optional<std::filesystem::path> FromUserDirs(const std::filesystem::path& file,
                                                  const std::string& home) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
    if (!line.starts_with(kKey)) continue;
    std::string value = line.substr(kKey.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    // The 5 is the length of "$HOME": with home "/home/ann", the value "$HOME/Images" becomes
    // "/home/ann/Images".
    if (value.starts_with("$HOME")) value = home + value.substr(5);
    // A relative path is refused, and the caller then falls back to Pictures under the home
    // folder.
    if (value.empty() || value.front() != '/') return std::nullopt;
    return std::filesystem::path(value);
  }
  return std::nullopt;
}

}  // namespace

EnvReader ProcessEnvironment() {
  return [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
}

std::filesystem::path UserPicturesFolder(const EnvReader& env) {
  if (auto dir = NonEmpty(env, "XDG_PICTURES_DIR")) return *dir;
  const std::optional<std::string> home = NonEmpty(env, "HOME");
  if (!home) return {};
  const std::filesystem::path config =
      NonEmpty(env, "XDG_CONFIG_HOME").value_or(*home + "/.config");
  if (auto dir = FromUserDirs(config / "user-dirs.dirs", *home)) return *dir;
  return std::filesystem::path(*home) / "Pictures";
}

bool HasPictureExtension(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char may hold for non-ASCII bytes.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

std::vector<std::filesystem::path> ListPictureFiles(const std::filesystem::path& folder,
                                                    const std::filesystem::path& extra,
                                                    size_t limit) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  if (!folder.empty() && std::filesystem::is_directory(folder, ec)) {
    std::filesystem::directory_iterator it(folder, ec), end;
    if (ec) Log("gallery: cannot list " + folder.string() + ": " + ec.message());
    // A successful increment clears `ec`, so an entry whose type cannot be read is skipped without
    // ending the loop. A failed increment ends it and keeps the files found so far.
    for (; !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec) && HasPictureExtension(it->path())) files.push_back(it->path());
  }
  if (!extra.empty() && std::filesystem::is_regular_file(extra, ec) &&
      std::find(files.begin(), files.end(), extra) == files.end())
    files.push_back(extra);
  // Directory order is unspecified, so sorting must come before the cut below; otherwise which
  // files survive the limit would vary.
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return a.filename() < b.filename(); });
  if (files.size() > limit) files.resize(limit);
  return files;
}

bool LooksLikePicture(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 8> head{};
  // A file shorter than eight bytes fails this read and is no picture, even if it begins with the
  // JPEG bytes.
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
  static constexpr std::array<unsigned char, 8> kPng = {0x89, 'P',  'N',  'G',
                                                        0x0D, 0x0A, 0x1A, 0x0A};
  const bool jpeg = head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
  return head == kPng || jpeg;
}

}  // namespace pp
