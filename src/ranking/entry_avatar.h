#pragma once
// Which avatar an entry shows: a built-in sprite, or its own picture to download.
#include <string>
#include <string_view>
#include <vector>

#include "platform/image/sprite.h"

namespace pp {

// At most one of the two is set; neither when a built-in number has no sprite (logged).
struct EntryAvatar {
  SpritePtr builtIn;       // show at once
  std::string pictureUrl;  // download; the target keeps its sprite until the picture arrives
};

// `avatarFolder` (ends with "/") + device id + ".jpg".
std::string AvatarPictureUrl(std::string_view avatarFolder, std::string_view deviceId);

// Built-in avatar n (from 1), item n - 1 of `builtIns`; nullptr (logged) when there is none.
SpritePtr BuiltInAvatar(const std::vector<SpritePtr>& builtIns, int n);

// An index of 0 or less means the entry's own picture, named after `deviceId`; n from 1 up is
// built-in avatar n, item n - 1 of `builtIns`.
EntryAvatar ChooseEntryAvatar(int avatarIndex, std::string_view deviceId,
                              std::string_view avatarFolder,
                              const std::vector<SpritePtr>& builtIns);

}  // namespace pp
