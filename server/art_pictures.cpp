/*
 * Loads a fixed set of PNG pictures from one folder into memory when an ArtPictures is built, and
 * afterwards answers lookups from that map without touching the disk. Avatar and Knife turn a
 * number into a file stem and go through Find, which gives null for whatever was not loaded.
 * DefaultFolder and FolderBeside work out the folder from where the executable sits.
 */
#include "server/art_pictures.h"

#include <fstream>
#include <system_error>

namespace pp {
namespace {

// "avatar_12" -> true for prefix "avatar_": digits only after the prefix.
bool IsNumbered(std::string_view stem, std::string_view prefix) {
  // One to six digits may follow the prefix: "avatar_12" passes, while "avatar_" alone and
  // "avatar_1234567" fail.
  if (!stem.starts_with(prefix) || stem.size() == prefix.size() ||
      stem.size() > prefix.size() + 6) {
    return false;
  }
  for (const char c : stem.substr(prefix.size())) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool IsPng(const std::string& data) {
  return data.size() >= 8 && data.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
}

}  // namespace

ArtPictures::ArtPictures(const std::filesystem::path& folder) : folder_(folder) {
  std::error_code error;
  for (const auto& file : std::filesystem::directory_iterator(folder, error)) {
    const std::string stem = file.path().stem().string();
    if (file.path().extension() != ".png") continue;
    if (!IsNumbered(stem, "avatar_") && !IsNumbered(stem, "knife_") && stem != kFavicon &&
        stem != kPromotion) {
      continue;
    }
    // A failed size query skips the file just as an oversized one is skipped.
    if (file.file_size(error) > kMaxPictureBytes || error) continue;
    std::ifstream in(file.path(), std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (IsPng(data)) pictures_.emplace(stem, std::move(data));
  }
}

// The pointer stays good for the life of this object, since the map is filled only in the
// constructor.
const std::string* ArtPictures::Find(std::string_view name) const {
  const auto it = pictures_.find(name);
  return it == pictures_.end() ? nullptr : &it->second;
}

const std::string* ArtPictures::Avatar(int32_t index) const {
  return Find("avatar_" + std::to_string(index));
}

const std::string* ArtPictures::Knife(int32_t index) const {
  return Find("knife_" + std::to_string(index));
}

std::filesystem::path ArtPictures::DefaultFolder() {
  std::error_code error;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "art/sprites";
  return FolderBeside(executable);
}

std::filesystem::path ArtPictures::FolderBeside(const std::filesystem::path& executable) {
  const std::filesystem::path bin = executable.parent_path();
  std::filesystem::path buildTree = bin / "art" / "sprites";
  std::error_code error;
  if (std::filesystem::is_directory(buildTree, error)) return buildTree;
  // For /usr/bin/server the share folder is taken under /usr.
  return (bin.parent_path() / "share" / "pulp-scores" / "art" / "sprites").lexically_normal();
}

}  // namespace pp
