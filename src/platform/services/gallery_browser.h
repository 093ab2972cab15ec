#pragma once
// What a desktop gallery picker shows while the user browses: the picture files it found and
// where the user's answer goes. The game shows it on screen; a picker without one picks its
// configured file instead.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace pp {

// Picked files larger than this are refused before reading.
inline constexpr std::uintmax_t kMaxPickedPictureBytes = std::uintmax_t{64} << 20;

struct GalleryBrowseRequest {
  std::vector<std::filesystem::path> files;  // PNG and JPEG files, sorted by name
  // The user picked a file: one of `files`, or one dropped onto the window.
  std::function<void(const std::filesystem::path&)> pick;
  std::function<void()> cancel;
};

class IGalleryBrowser {
 public:
  virtual ~IGalleryBrowser() = default;
  // Shows the files until the user answers through `request.pick` or `request.cancel`, exactly
  // once.
  virtual void ShowGallery(GalleryBrowseRequest request) = 0;
};

}  // namespace pp
