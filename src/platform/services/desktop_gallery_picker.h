#pragma once
// The gallery picker on desktop. With an on-screen browser attached and folder browsing on (the
// window app), browsing lists the PNG and JPEG files of the user's pictures folder and the
// configured image, and the user picks one (or drops a file) or cancels; the picked file is
// decoded off the frame. Otherwise (headless) browsing picks the configured image file at once,
// or cancels when none is set. A missing, unreadable or non-picture file reports an error.
#include <filesystem>
#include <memory>

#include "platform/image/background_picture.h"
#include "platform/services/gallery_browser.h"
#include "platform/services/gallery_picker.h"
#include "platform/services/picture_folders.h"
#include "platform/services/service_channel.h"

namespace pp {

class DesktopGalleryPicker : public IGalleryPicker {
 public:
  DesktopGalleryPicker(std::shared_ptr<ServiceLog> log, std::filesystem::path imageFile,
                       bool browseFolders = false, EnvReader env = ProcessEnvironment());

  void CheckPermissions() override;
  void BrowseImage(bool cropping, int aspectX, int aspectY) override;
  // Delivers a picked picture once it has been decoded, then the queued events.
  void Poll() override;
  void SetBrowser(IGalleryBrowser* browser) override { browser_ = browser; }

  // An empty path means the user cancels.
  void SetImageFile(std::filesystem::path imageFile) { imageFile_ = std::move(imageFile); }
  // The user picked `file` in the browser or dropped it: checked now, decoded off the frame.
  void Pick(const std::filesystem::path& file);
  void Cancel();
  bool decoding() const { return static_cast<bool>(decoding_); }

 private:
  void PickConfiguredFile();
  // Why `file` cannot be a picture, or empty when it may be one.
  std::string Refusal(const std::filesystem::path& file) const;
  void ReportError(const std::string& message);
  void DeliverPicture(const std::string& path, const TexturePtr& picture);

  ServiceChannel channel_;
  std::filesystem::path imageFile_;
  bool browseFolders_;
  EnvReader env_;
  IGalleryBrowser* browser_ = nullptr;
  std::string decodingPath_;
  BackgroundPicturePtr decoding_;
};

}  // namespace pp
