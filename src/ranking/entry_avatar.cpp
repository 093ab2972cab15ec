/*
 * Picks between a built-in sprite and a picture address by the sign of the avatar index; the
 * download itself is left to the caller.
 */
#include "ranking/entry_avatar.h"

#include <cstddef>

#include "platform/log/log.h"

namespace pp {

std::string AvatarPictureUrl(std::string_view avatarFolder, std::string_view deviceId) {
  return std::string(avatarFolder) + std::string(deviceId) + ".jpg";
}

SpritePtr BuiltInAvatar(const std::vector<SpritePtr>& builtIns, int n) {
  // Testing n < 1 first keeps a negative number from turning huge in the cast.
  if (n < 1 || static_cast<size_t>(n) > builtIns.size()) {
    Log("avatar " + std::to_string(n) + " is not one of the " + std::to_string(builtIns.size()) +
        " built-in avatars; the picture stays as it is");
    return nullptr;
  }
  return builtIns[static_cast<size_t>(n) - 1];
}

EntryAvatar ChooseEntryAvatar(int avatarIndex, std::string_view deviceId,
                              std::string_view avatarFolder,
                              const std::vector<SpritePtr>& builtIns) {
  // Index 0 with folder "a/" and device "x7" gives "a/x7.jpg".
  if (avatarIndex <= 0) return {nullptr, AvatarPictureUrl(avatarFolder, deviceId)};
  return {BuiltInAvatar(builtIns, avatarIndex), {}};
}

}  // namespace pp
