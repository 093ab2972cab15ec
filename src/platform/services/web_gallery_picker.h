#pragma once
// The gallery picker in a browser: browsing opens the page's file chooser for one image (on a
// phone, the photo library or the camera). The chosen file is copied into the page's file system
// and decoded as on the desktop; a refused file reports an error, closing the chooser cancels,
// and either way the avatar stays as it was.
#include <memory>
#include <string>

#include "platform/services/gallery_picker.h"
#include "platform/services/service_channel.h"

namespace pp {

class WebGalleryPicker : public IGalleryPicker {
 public:
  explicit WebGalleryPicker(std::shared_ptr<ServiceLog> log);

  void CheckPermissions() override;
  void BrowseImage(bool cropping, int aspectX, int aspectY) override;
  // Takes the chooser's answer, then delivers the queued events.
  void Poll() override;

 private:
  void Picked(const std::string& name, std::string bytes);
  void ReportError(const std::string& message);

  ServiceChannel channel_;
  bool browsing_ = false;
};

}  // namespace pp
