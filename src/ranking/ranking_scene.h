#pragma once
// What the ranking components read from the scene's game manager, looked up when needed.
#include <string_view>
#include <vector>

#include "platform/image/sprite.h"
#include "ranking/entry_avatar.h"

namespace pp {

class Component;
class GameManager;

// The scene's game manager; nullptr (logged once for `who`) when the scene has none.
GameManager* FindGameManager(const Component& who);
// Its built-in avatars (avatar n is item n - 1); empty without a game manager.
const std::vector<SpritePtr>& BuiltInAvatars(const Component& who);

// The player's own avatar as saved: this run's gallery picture when "UseMyImage" is 1 and one
// has been loaded, else built-in avatar "IndexAvatar" (default 1).
SpritePtr SavedOwnAvatar(const std::vector<SpritePtr>& builtIns);
// The avatar of an entry of the server (ChooseEntryAvatar with Modules::linkGetAvatar), except
// that this device's own picture is this run's gallery picture when one has been loaded: that
// picture never leaves the device.
EntryAvatar RankingEntryAvatar(int avatarIndex, std::string_view deviceId,
                               const std::vector<SpritePtr>& builtIns);
// This run's gallery picture (Modules::imageAvatar), whole, pivot at its centre; nullptr when
// none has been loaded.
SpritePtr GalleryAvatarSprite();

}  // namespace pp
