#pragma once
// The desktop social network's memory of its user, in a folder of the data folder: the first
// name and id in "profile.json" and a generated picture in "picture.png". Files are replaced
// through a temporary file and a rename, so a crash never leaves half a profile.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "platform/image/texture.h"

namespace pp {

struct SocialProfile {
  std::string id, firstName;
};

class SocialProfileStore {
 public:
  // An empty `folder` remembers nothing.
  explicit SocialProfileStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // The kept profile; nothing when none is kept, or (with a log line) when it cannot be read or
  // is damaged. A damaged file is left in place for the next Save to replace.
  std::optional<SocialProfile> Load() const;
  // Keeps the profile and a new picture of it; false (logged, nothing half-written) when the
  // folder cannot be written.
  bool Save(const SocialProfile& profile);
  // The picture at `width` x `height`: the kept one scaled, else (also when the kept file is
  // unreadable, logged) a new one.
  TexturePtr Picture(const SocialProfile& profile, int width, int height) const;

  // A head-and-shoulders silhouette on a shaded disc whose colour follows `seed`, on a
  // transparent square.
  static TexturePtr MakePicture(const std::string& seed, int width, int height);

 private:
  std::filesystem::path folder_;
};

// Writes `bytes` to `file` through "<file>.tmp" and a rename. False with `error` on failure;
// nothing is left at `file` then that was not there before.
bool WriteFileAtomically(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                         std::string* error);

}  // namespace pp
