// The browser build's picture worker: the page has one thread, so a picture is made at once,
// on the frame that asks for it, and is done when the call returns.
#include <exception>
#include <string>

#include "platform/image/background_picture.h"
#include "platform/log/log.h"

namespace pp {

BackgroundPicturePtr MakePictureInBackground(std::function<TexturePtr()> work) {
  auto picture = std::make_shared<BackgroundPicture>();
  TexturePtr made;
  try {
    made = work();
  } catch (const std::exception& e) {
    Log(std::string("image: a background picture failed: ") + e.what());
  }
  picture->Finish(std::move(made));
  return picture;
}

size_t PendingBackgroundPictures() {
  return 0;
}

}  // namespace pp
