#include "ranking/avatar_download.h"

#include <algorithm>
#include <utility>

#include "ranking/server_request.h"

namespace pp {

SpritePtr AvatarPictureSprite(const TexturePtr& texture) {
  if (!texture) return nullptr;
  const RectI corner{0, 0, std::min(texture->width(), kAvatarPictureSide),
                     std::min(texture->height(), kAvatarPictureSide)};
  return Sprite::Create(texture, corner, Vec2{0, 0});
}

Routine DownloadAvatarRoutine(std::string url,
                              std::function<void(SpritePtr sprite, TexturePtr texture)> onPicture) {
  HttpRequestPtr request = SendGet(url);
  while (!request->isDone()) co_await WaitForSeconds(kAvatarLookPeriod);
  // Failures are logged where they happen: transfer errors by the HTTP client, bodies that are
  // not pictures by the decoder.
  TexturePtr texture = request->texture();
  if (!texture) co_return;
  SpritePtr sprite = AvatarPictureSprite(texture);
  if (onPicture) onPicture(std::move(sprite), std::move(texture));
}

Routine DownloadAvatarRoutine(std::string url, Ref<Image> target) {
  return DownloadAvatarRoutine(std::move(url), [target](SpritePtr sprite, TexturePtr) {
    if (Image* image = target.get()) image->SetSprite(std::move(sprite));
  });
}

}  // namespace pp
