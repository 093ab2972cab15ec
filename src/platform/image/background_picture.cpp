/*
 * Hands a picture from one thread to another, storing it before the flag that announces it is
 * raised.
 */
#include "platform/image/background_picture.h"

namespace pp {

TexturePtr BackgroundPicture::result() const {
  std::lock_guard lock(mutex_);
  return picture_;
}

void BackgroundPicture::Finish(TexturePtr picture) {
  {
    std::lock_guard lock(mutex_);
    picture_ = std::move(picture);
  }
  done_.store(true, std::memory_order_release);
}

}  // namespace pp
