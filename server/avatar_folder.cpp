#include "server/avatar_folder.h"

#include <stb/stb_image.h>

#include <fstream>
#include <iterator>

#include "server/input_rules.h"

namespace pp {
namespace {

std::optional<std::string> ReadFile(const std::filesystem::path& path, std::size_t limit) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string data;
  data.resize(limit + 1);
  in.read(data.data(), static_cast<std::streamsize>(data.size()));
  data.resize(static_cast<std::size_t>(in.gcount()));
  return data;
}

bool IsJpeg(const std::string& data) {
  if (data.size() < 3 || data.compare(0, 3, "\xFF\xD8\xFF") != 0) return false;
  int width = 0, height = 0, channels = 0;
  unsigned char* pixels =
      stbi_load_from_memory(reinterpret_cast<const unsigned char*>(data.data()),
                            static_cast<int>(data.size()), &width, &height, &channels, 0);
  stbi_image_free(pixels);
  return pixels != nullptr;
}

}  // namespace

std::optional<std::string> AvatarFolder::Read(std::string_view idDevice) const {
  if (!IsValidDeviceId(idDevice)) return std::nullopt;
  auto data = ReadFile(folder_ / (std::string(idDevice) + ".jpg"), kMaxPictureBytes);
  if (data && data->size() > kMaxPictureBytes) return std::nullopt;
  return data;
}

bool AvatarFolder::Exists(std::string_view idDevice) const {
  std::error_code error;
  return IsValidDeviceId(idDevice) &&
         std::filesystem::is_regular_file(folder_ / (std::string(idDevice) + ".jpg"), error);
}

void AvatarFolder::Import(std::string_view idDevice, const std::filesystem::path& picture) const {
  if (!IsValidDeviceId(idDevice)) {
    throw std::runtime_error("invalid device id (1 to 64 characters of A-Z a-z 0-9 _ -)");
  }
  const auto data = ReadFile(picture, kMaxPictureBytes);
  if (!data) throw std::runtime_error("cannot read " + picture.string());
  if (data->size() > kMaxPictureBytes) throw std::runtime_error("picture larger than 1 MiB");
  if (!IsJpeg(*data)) throw std::runtime_error(picture.string() + " is not a JPEG picture");
  std::filesystem::create_directories(folder_);
  const auto target = folder_ / (std::string(idDevice) + ".jpg");
  std::string stagingName(".");
  stagingName.append(idDevice).append(".jpg.tmp");
  const auto staging = folder_ / stagingName;
  {
    std::ofstream out(staging, std::ios::binary | std::ios::trunc);
    out.write(data->data(), static_cast<std::streamsize>(data->size()));
    if (!out.flush()) throw std::runtime_error("cannot write " + staging.string());
  }
  std::filesystem::rename(staging, target);
}

bool AvatarFolder::Remove(std::string_view idDevice) const {
  if (!IsValidDeviceId(idDevice)) throw std::runtime_error("invalid device id");
  std::error_code error;
  const bool removed = std::filesystem::remove(PathOf(idDevice), error);
  if (error)
    throw std::runtime_error("cannot remove " + PathOf(idDevice).string() + ": " + error.message());
  return removed;
}

std::filesystem::path AvatarFolder::PathOf(std::string_view idDevice) const {
  return folder_ / (std::string(idDevice) + ".jpg");
}

}  // namespace pp
