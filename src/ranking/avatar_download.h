#pragma once
// Downloading an entry's avatar picture. Decoding and cropping run off the frame.
#include <functional>
#include <string>

#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/image/sprite.h"
#include "platform/image/texture.h"
#include "platform/ui/image.h"

namespace pp {

// The largest avatar picture side shown; larger pictures are cropped, never scaled.
inline constexpr int kAvatarPictureSide = 128;
// Seconds between looks at a download; a fixed period with no time limit.
inline constexpr float kAvatarLookPeriod = 0.1f;
// Downloads in flight at once; the others wait their turn. A screen of hundreds of rows would
// otherwise open hundreds of connections, more than a server takes from one address.
inline constexpr int kMaxAvatarDownloads = 16;
// Downloads holding a slot now.
int AvatarDownloadsInFlight();

// A copy of the lower-left min(width, 128) x min(height, 128) pixels of `picture`, so a large
// picture is never kept whole. nullptr for no picture.
TexturePtr AvatarCorner(const TexturePtr& picture);
// A sprite over all of `corner` with its pivot at the lower-left corner. nullptr for none.
SpritePtr AvatarSprite(const TexturePtr& corner);

// Waits for one of the download slots, GETs `url` and looks every 0.1 s until it has finished; then
// decodes and crops the body on the picture thread, looking again each frame. When the body was a
// picture, calls onPicture once with the avatar sprite and its texture (the corner); on any failure
// (logged) calls nothing, so the target keeps the sprite it has. Never called when its owner is
// disabled or destroyed first.
Routine DownloadAvatarRoutine(std::string url,
                              std::function<void(SpritePtr sprite, TexturePtr texture)> onPicture);

// The same download onto a picture: its sprite is replaced only if the picture still exists
// when the download succeeds.
Routine DownloadAvatarRoutine(std::string url, Ref<Image> target);

}  // namespace pp
