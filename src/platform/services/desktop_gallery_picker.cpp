/*
 * Lets the player choose a picture, either in a gallery drawn on screen or, without one, by taking
 * a configured file. The gallery answers through Pick or Cancel; Pick checks the file and starts
 * decoding it in the background, and Poll collects the result. Pictures, errors and cancels all
 * leave through the channel.
 */
#include "platform/services/desktop_gallery_picker.h"

#include <system_error>

#include "platform/image/image_codec.h"
#include "platform/services/picked_picture_events.h"

namespace pp {

DesktopGalleryPicker::DesktopGalleryPicker(std::shared_ptr<ServiceLog> log,
                                           std::filesystem::path imageFile, bool browseFolders,
                                           EnvReader env)
    : channel_(std::move(log), "gallery"),
      imageFile_(std::move(imageFile)),
      browseFolders_(browseFolders),
      env_(std::move(env)) {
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
  // Both are needed: the option to browse and a browser to show the gallery. Otherwise the
  // configured file answers the request.
  const bool onScreen = browseFolders_ && browser_;
  channel_.Record("BrowseImage", {{"cropping", cropping},
                                  {"aspectX", aspectX},
                                  {"aspectY", aspectY},
                                  {"file", imageFile_.string()},
                                  {"onScreen", onScreen}});
  if (!onScreen) return PickConfiguredFile();
  const std::filesystem::path folder = UserPicturesFolder(env_);
  GalleryBrowseRequest request;
  request.files = ListPictureFiles(folder, imageFile_);
  // Both callbacks hold a bare `this`, so the picker must outlive the request it hands over.
  request.pick = [this](const std::filesystem::path& file) { Pick(file); };
  request.cancel = [this] { Cancel(); };
  channel_.Record("ShowGallery", {{"folder", folder.string()}, {"files", request.files.size()}});
  browser_->ShowGallery(std::move(request));
}

void DesktopGalleryPicker::PickConfiguredFile() {
  // No configured file counts as the player backing out, not as an error.
  if (imageFile_.empty()) return Cancel();
  const std::string path = imageFile_.string();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(imageFile_, ec))
    return ReportError("Image file not found: " + path);
  // Decoded within the call, unlike a file picked in the gallery.
  TexturePtr picture = DecodeImageFile(imageFile_);
  if (!picture) return ReportError("Cannot read the image " + path);
  DeliverPicture(path, picture);
}

// Returns the reason a file is turned down, or an empty text when it may be decoded. These checks
// run before any decoding, so a bad choice is answered with its exact cause.
std::string DesktopGalleryPicker::Refusal(const std::filesystem::path& file) const {
  const std::string path = file.string();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return "Image file not found: " + path;
  const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
  // Must come before the size test: on failure file_size returns the largest value, which would be
  // reported as a file too large.
  if (ec) return "Cannot read the image " + path + ": " + ec.message();
  // A file exactly at the limit passes. The message shows whole megabytes rounded down: 3,000,000
  // bytes reads as 2 MB.
  if (bytes > kMaxPickedPictureBytes)
    return "The image " + path + " is too large (" + std::to_string(bytes >> 20) + " MB; at most " +
           std::to_string(kMaxPickedPictureBytes >> 20) + " MB)";
  if (!LooksLikePicture(file)) return "Cannot read the image " + path + ": not a PNG or JPEG";
  return {};
}

void DesktopGalleryPicker::Pick(const std::filesystem::path& file) {
  const std::string path = file.string();
  channel_.Record("Pick", {{"file", path}});
  // One decode at a time: a second pick is refused and the first carries on.
  if (decoding_) return ReportError("Still reading the image " + decodingPath_);
  if (std::string why = Refusal(file); !why.empty()) return ReportError(why);
  decodingPath_ = path;
  // The path is captured by value, as the caller's reference may be gone when the background work
  // runs.
  decoding_ = MakePictureInBackground([file] { return DecodeImageFile(file); });
}

void DesktopGalleryPicker::Cancel() {
  channel_.Deliver(OnCancel.name(), {}, [this] { OnCancel.Raise(); });
}

void DesktopGalleryPicker::Poll() {
  if (decoding_ && decoding_->done()) {
    // The result and path are taken out before the reset, which frees the picker for another Pick
    // by the time handlers run in channel_.Poll below.
    const TexturePtr picture = decoding_->result();
    const std::string path = std::move(decodingPath_);
    decoding_.reset();
    if (picture)
      DeliverPicture(path, picture);
    else
      ReportError("Cannot read the image " + path + ": it is damaged or not a picture");
  }
  channel_.Poll();
}

void DesktopGalleryPicker::DeliverPicture(const std::string& path, const TexturePtr& picture) {
  DeliverPickedPicture(*this, channel_, path, picture);
}

void DesktopGalleryPicker::ReportError(const std::string& message) {
  DeliverPickerError(*this, channel_, message);
}

}  // namespace pp
