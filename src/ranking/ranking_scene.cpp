/*
 * Resolves avatars and the scene's game manager for the ranking components. Both avatar choices
 * try the gallery picture held in Modules first and fall through to another source when none is
 * loaded, so a saved "UseMyImage" of 1 does not guarantee that picture is used.
 */
#include "ranking/ranking_scene.h"

#include "platform/core/component.h"
#include "platform/core/wiring_log.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/store/player_prefs.h"
#include "scene/game_manager.h"
#include "state/modules.h"
#include "state/saved_keys.h"

namespace pp {

GameManager* FindGameManager(const Component& who) {
  World* world = who.world();
  GameManager* gm = world ? world->FindObjectOfType<GameManager>(true) : nullptr;
  if (!gm) LogMissing(who, "the scene's GameManager (built-in avatars, row backgrounds)");
  return gm;
}

const std::vector<SpritePtr>& BuiltInAvatars(const Component& who) {
  // The function returns a reference, so the empty fallback must be static: a local vector would
  // be gone before the caller read it.
  static const std::vector<SpritePtr> kNone;
  const GameManager* gm = FindGameManager(who);
  return gm ? gm->listAvatarChoose : kNone;
}

SpritePtr GalleryAvatarSprite() {
  const TexturePtr& picture = Modules::imageAvatar;
  if (!picture) return nullptr;
  return Sprite::Create(picture, {0, 0, picture->width(), picture->height()}, Vec2{0.5f, 0.5f});
}

EntryAvatar RankingEntryAvatar(int avatarIndex, std::string_view deviceId,
                               const std::vector<SpritePtr>& builtIns) {
  // Index 0 or less means the entry's own picture; with no gallery picture loaded, this device's
  // entry is resolved like anyone else's below.
  if (avatarIndex <= 0 && deviceId == Device::deviceUniqueIdentifier())
    if (SpritePtr own = GalleryAvatarSprite()) return {std::move(own), {}};
  return ChooseEntryAvatar(avatarIndex, deviceId, Modules::linkGetAvatar, builtIns);
}

SpritePtr SavedOwnAvatar(const std::vector<SpritePtr>& builtIns) {
  if (PlayerPrefs::GetInt(SavedKeys::kUseMyImage, 0) == 1)
    if (SpritePtr own = GalleryAvatarSprite()) return own;
  return BuiltInAvatar(builtIns, PlayerPrefs::GetInt(SavedKeys::kIndexAvatar, 1));
}

}  // namespace pp
