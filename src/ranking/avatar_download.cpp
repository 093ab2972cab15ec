#include "ranking/avatar_download.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/image/background_picture.h"
#include "platform/image/image_codec.h"
#include "platform/image/image_transform.h"
#include "ranking/server_request.h"

namespace pp {
namespace {

int downloadsInFlight = 0;

// Holds one of the download slots for as long as it lives, also when its routine is ended.
class DownloadSlot {
 public:
  DownloadSlot() { ++downloadsInFlight; }
  ~DownloadSlot() { --downloadsInFlight; }
  DownloadSlot(const DownloadSlot&) = delete;
  DownloadSlot& operator=(const DownloadSlot&) = delete;
};

}  // namespace

int AvatarDownloadsInFlight() {
  return downloadsInFlight;
}

TexturePtr AvatarCorner(const TexturePtr& picture) {
  if (!picture) return nullptr;
  if (picture->width() <= kAvatarPictureSide && picture->height() <= kAvatarPictureSide)
    return picture;
  return Crop(*picture, {0, 0, std::min(picture->width(), kAvatarPictureSide),
                         std::min(picture->height(), kAvatarPictureSide)});
}

SpritePtr AvatarSprite(const TexturePtr& corner) {
  if (!corner) return nullptr;
  return Sprite::Create(corner, {0, 0, corner->width(), corner->height()}, Vec2{0, 0});
}

Routine DownloadAvatarRoutine(std::string url,
                              std::function<void(SpritePtr sprite, TexturePtr texture)> onPicture) {
  while (downloadsInFlight >= kMaxAvatarDownloads) co_await NextFrame();
  auto slot = std::make_unique<DownloadSlot>();
  HttpRequestPtr request = SendGet(url);
  while (!request->isDone()) co_await WaitForSeconds(kAvatarLookPeriod);
  slot.reset();
  // Transfer errors are logged by the HTTP client, bodies that are not pictures by the decoder.
  if (!request->error().empty()) co_return;
  // The finished request's body no longer changes, so the picture thread may read it.
  BackgroundPicturePtr job = MakePictureInBackground(
      [request] { return AvatarCorner(DecodeImage(request->bytes(), request->url())); });
  while (!job->done()) co_await NextFrame();
  TexturePtr corner = job->result();
  if (!corner) co_return;
  SpritePtr sprite = AvatarSprite(corner);
  if (onPicture) onPicture(std::move(sprite), std::move(corner));
}

Routine DownloadAvatarRoutine(std::string url, Ref<Image> target) {
  return DownloadAvatarRoutine(std::move(url), [target](SpritePtr sprite, const TexturePtr&) {
    if (Image* image = target.get()) image->SetSprite(std::move(sprite));
  });
}

}  // namespace pp
