#include "platform/services/desktop_gallery_picker.h"

#include <system_error>

#include "platform/image/image_codec.h"

namespace pp {

namespace {
constexpr int kUpright = 1;
}  // namespace

DesktopGalleryPicker::DesktopGalleryPicker(std::shared_ptr<ServiceLog> log,
                                           std::filesystem::path imageFile)
    : channel_(std::move(log), "gallery"), imageFile_(std::move(imageFile)) {
  channel_.Watch(OnImageSelect);
  channel_.Watch(OnImageLoad);
  channel_.Watch(OnVideoSelect);
  channel_.Watch(OnError);
  channel_.Watch(OnCancel);
}

void DesktopGalleryPicker::CheckPermissions() {
  channel_.Record("CheckPermissions", {{"granted", true}});
}

void DesktopGalleryPicker::BrowseImage(bool cropping, int aspectX, int aspectY) {
  std::string path = imageFile_.string();
  channel_.Record(
      "BrowseImage",
      {{"cropping", cropping}, {"aspectX", aspectX}, {"aspectY", aspectY}, {"file", path}});
  if (imageFile_.empty()) {
    channel_.Deliver(OnCancel.name(), {}, [this] { OnCancel.Raise(); });
    return;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(imageFile_, ec)) {
    ReportError("Image file not found: " + path);
    return;
  }
  TexturePtr picture = DecodeImageFile(imageFile_);
  if (!picture) {
    ReportError("Cannot read the image " + path);
    return;
  }
  channel_.Deliver(OnImageSelect.name(), {{"path", path}, {"orientation", kUpright}},
                   [this, path] { OnImageSelect.Raise(path, kUpright); });
  channel_.Deliver(OnImageLoad.name(),
                   {{"path", path},
                    {"width", picture->width()},
                    {"height", picture->height()},
                    {"orientation", kUpright}},
                   [this, path, picture] { OnImageLoad.Raise(path, picture, kUpright); });
}

void DesktopGalleryPicker::ReportError(const std::string& message) {
  channel_.Deliver(OnError.name(), {{"message", message}},
                   [this, message] { OnError.Raise(message); });
}

}  // namespace pp
