#include "platform/services/web_gallery_picker.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/image/image_codec.h"
#include "platform/services/gallery_browser.h"
#include "platform/services/picked_picture_events.h"

// The page's side, in web_gallery_picker.js.
extern "C" {
// Opens the file chooser, which refuses files over `maxBytes`; 0 when the page has none.
int pp_gallery_open(double maxBytes);
// The chooser's answer since the last call: 0 none yet, 1 a file (its name and bytes malloc'ed
// into *name and *bytes, *length bytes long), 2 cancelled, 3 the file could not be read, 4 it
// is larger than allowed (*length bytes).
int pp_gallery_take(char** name, char** bytes, double* length);
}

namespace pp {
namespace {

// Where the chosen picture is kept for the avatar to read (the last one only); the chooser's file
// name only labels it.
const std::filesystem::path kPickedFolder = "/tmp/gallery";
const std::filesystem::path kPickedFile = kPickedFolder / "picked";

enum Answer { kNone = 0, kFile = 1, kCancelled = 2, kUnreadable = 3, kTooLarge = 4 };

std::string TooLarge(const std::string& name, double bytes) {
  return "The image " + name + " is too large (" +
         std::to_string(static_cast<uint64_t>(bytes) >> 20) + " MB; at most " +
         std::to_string(kMaxPickedPictureBytes >> 20) + " MB)";
}

}  // namespace

WebGalleryPicker::WebGalleryPicker(std::shared_ptr<ServiceLog> log)
    : channel_(std::move(log), "gallery") {
  channel_.Watch(OnImageSelect);
  channel_.Watch(OnImageLoad);
  channel_.Watch(OnVideoSelect);
  channel_.Watch(OnError);
  channel_.Watch(OnCancel);
}

void WebGalleryPicker::CheckPermissions() {
  channel_.Record("CheckPermissions", {{"granted", true}});
}

void WebGalleryPicker::BrowseImage(bool cropping, int aspectX, int aspectY) {
  channel_.Record(
      "BrowseImage",
      {{"cropping", cropping}, {"aspectX", aspectX}, {"aspectY", aspectY}, {"chooser", "page"}});
  if (!pp_gallery_open(static_cast<double>(kMaxPickedPictureBytes)))
    return ReportError("This page cannot open a file chooser");
  browsing_ = true;
}

void WebGalleryPicker::Poll() {
  if (browsing_) {
    char* name = nullptr;
    char* bytes = nullptr;
    double length = 0;
    const int answer = pp_gallery_take(&name, &bytes, &length);
    if (answer != kNone) browsing_ = false;
    if (answer == kFile) {
      const std::string fileName = name ? name : "";
      Picked(fileName, std::string(bytes, static_cast<size_t>(length)));
    } else if (answer == kCancelled) {
      channel_.Deliver(OnCancel.name(), {}, [this] { OnCancel.Raise(); });
    } else if (answer == kTooLarge) {
      ReportError(TooLarge(name ? name : "", length));
    } else if (answer == kUnreadable) {
      ReportError("Cannot read the image " + std::string(name ? name : "") +
                  ": the browser refused it");
    }
    std::free(name);
    std::free(bytes);
  }
  channel_.Poll();
}

void WebGalleryPicker::Picked(const std::string& name, std::string bytes) {
  channel_.Record("Pick", {{"file", name}, {"bytes", bytes.size()}});
  if (bytes.size() > kMaxPickedPictureBytes)
    return ReportError(TooLarge(name, static_cast<double>(bytes.size())));
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  TexturePtr picture = DecodeImage({data, bytes.size()}, name);
  if (!picture) return ReportError("Cannot read the image " + name + ": not a picture");
  // The avatar reads the picture back from a file, as it does a desktop gallery's.
  std::error_code ec;
  std::filesystem::create_directories(kPickedFolder, ec);
  std::ofstream out(kPickedFile, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) return ReportError("Cannot keep the image " + name + " for the avatar");
  const std::string path = kPickedFile.string();
  DeliverPickedPicture(*this, channel_, path, picture);
}

void WebGalleryPicker::ReportError(const std::string& message) {
  DeliverPickerError(*this, channel_, message);
}

}  // namespace pp
