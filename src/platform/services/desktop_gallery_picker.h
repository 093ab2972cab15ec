#pragma once
// The gallery picker on desktop picks the configured image file: browsing reports it selected
// and loaded (decoded), an error when it is missing or unreadable, or a cancel when none is set.
#include <filesystem>
#include <memory>

#include "platform/services/gallery_picker.h"
#include "platform/services/service_channel.h"

namespace pp {

class DesktopGalleryPicker : public IGalleryPicker {
 public:
  DesktopGalleryPicker(std::shared_ptr<ServiceLog> log, std::filesystem::path imageFile);

  void CheckPermissions() override;
  void BrowseImage(bool cropping, int aspectX, int aspectY) override;
  void Poll() override { channel_.Poll(); }

  // An empty path means the user cancels.
  void SetImageFile(std::filesystem::path imageFile) { imageFile_ = std::move(imageFile); }

 private:
  void ReportError(const std::string& message);

  ServiceChannel channel_;
  std::filesystem::path imageFile_;
};

}  // namespace pp
