#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pp {

// The folder of avatar pictures, one "<device id>.jpg" per player. Only ids that pass
// IsValidDeviceId ever become file names, so no request can reach outside the folder.
class AvatarFolder {
 public:
  static constexpr std::size_t kMaxPictureBytes = 1 << 20;

  explicit AvatarFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // The picture of `idDevice`, or nothing for an invalid id, a missing file, or one that is not
  // a regular file in the folder itself (links are not followed) holding a JPEG that decodes and
  // ends at its end marker.
  std::optional<std::string> Read(std::string_view idDevice) const;
  // Whether `idDevice` has a regular file in the folder (of any size or contents).
  bool Exists(std::string_view idDevice) const;
  // Puts a JPEG picture in as the avatar of `idDevice`, replacing any earlier one atomically. The
  // picture is decoded and encoded again, so only its pixels are stored. Throws
  // std::runtime_error for an invalid id, a file that is not a decodable JPEG or one larger than
  // kMaxPictureBytes.
  void Import(std::string_view idDevice, const std::filesystem::path& picture) const;
  // Deletes the picture of `idDevice`; false when there was none. Throws std::runtime_error for
  // an invalid id or a file that cannot be removed.
  bool Remove(std::string_view idDevice) const;
  // Where the picture of a valid `idDevice` is kept.
  std::filesystem::path PathOf(std::string_view idDevice) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace pp
