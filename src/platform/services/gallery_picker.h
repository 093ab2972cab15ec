#pragma once
// The gallery picture picker: a permission check, browsing for one image (optionally cropped to
// an aspect ratio) and its events, delivered on the main thread from Poll(). Orientation is the
// EXIF code of the picture (1 = upright).
#include <string>

#include "platform/image/texture.h"
#include "platform/services/service_event.h"

namespace pp {

class IGalleryPicker {
 public:
  virtual ~IGalleryPicker() = default;
  virtual void CheckPermissions() = 0;
  virtual void BrowseImage(bool cropping, int aspectX, int aspectY) = 0;
  virtual void Poll() = 0;

  ServiceEvent<std::string, int> OnImageSelect{"OnImageSelect"};          // path, orientation
  ServiceEvent<std::string, TexturePtr, int> OnImageLoad{"OnImageLoad"};  // path, picture, orient.
  ServiceEvent<std::string> OnVideoSelect{"OnVideoSelect"};               // path
  ServiceEvent<std::string> OnError{"OnError"};                           // message
  ServiceEvent<> OnCancel{"OnCancel"};
};

}  // namespace pp
