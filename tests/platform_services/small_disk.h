#pragma once
// A real small disk for the store's error paths: a tmpfs of a few hundred KiB mounted on a
// folder in a mount namespace private to this test process (entered as root, or as root of a
// new user namespace), which can be filled up or made read-only.
#include <filesystem>
#include <memory>
#include <string>

namespace pp::test {

class SmallDisk {
 public:
  // Mounts a tmpfs of `bytes` on `folder` (created when missing); nullptr with `why` when this
  // machine lets the process mount nothing.
  static std::unique_ptr<SmallDisk> Mount(const std::filesystem::path& folder, size_t bytes,
                                          std::string* why);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  const std::filesystem::path& folder() const { return folder_; }
  // Writes a filler file until the disk has no byte left; Free removes it.
  void Fill();
  void Free();
  // Remounts the disk read-only or writable; false when that is refused.
  bool SetReadOnly(bool readOnly);

 private:
  SmallDisk(std::filesystem::path folder, size_t bytes)
      : folder_(std::move(folder)), bytes_(bytes) {}
  std::filesystem::path filler() const { return folder_ / "filler"; }

  std::filesystem::path folder_;
  size_t bytes_;
};

}  // namespace pp::test
