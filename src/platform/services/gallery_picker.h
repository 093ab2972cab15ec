#pragma once
// The gallery picture picker: a permission check, browsing for one image (optionally cropped to
// an aspect ratio) and its events, delivered on the main thread from Poll(). Orientation is the
// EXIF code of the picture (1 = upright).
#include <string>

#include "platform/image/texture.h"
#include "platform/services/service_event.h"

namespace pp {

class IGalleryBrowser;

class IGalleryPicker {
 public:
  virtual ~IGalleryPicker() = default;
  virtual void CheckPermissions() = 0;
  virtual void BrowseImage(bool cropping, int aspectX, int aspectY) = 0;
  virtual void Poll() = 0;
  // The on-screen list a picker without a system dialog shows while browsing; nullptr detaches
  // it. Pickers with a dialog of their own ignore it.
  virtual void SetBrowser(IGalleryBrowser* /*browser*/) {}

  ServiceEvent<std::string, int> OnImageSelect{"OnImageSelect"};          // path, orientation
  ServiceEvent<std::string, TexturePtr, int> OnImageLoad{"OnImageLoad"};  // path, picture, orient.
  ServiceEvent<std::string> OnVideoSelect{"OnVideoSelect"};               // path
  ServiceEvent<std::string> OnError{"OnError"};                           // message
  ServiceEvent<> OnCancel{"OnCancel"};
};

}  // namespace pp
