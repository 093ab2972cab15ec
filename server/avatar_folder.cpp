/*
 * Keeps one JPEG per device id in a folder and treats the files there as data to be checked again
 * on each read. Import decodes a picture, encodes its pixels afresh, writes them to a staging file
 * and renames that over the final name, so a reader sees either the earlier picture or the
 * complete new one. Read opens the file without following links, caps its size and serves it only
 * if it passes the JPEG checks. Each entry point except PathOf tests the id before building a file
 * name from it.
 */
#include "server/avatar_folder.h"

#include <fcntl.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>

#include "server/input_rules.h"

namespace pp {
namespace {

// A file descriptor closed when it goes.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  ~Fd() {
    if (fd >= 0) close(fd);
  }
  // A copy would close the same descriptor twice, by then perhaps reused for another file.
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
};

std::optional<std::string> ReadFile(const std::filesystem::path& path, std::size_t limit) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string data;
  // Asking for one byte beyond the limit lets the caller tell a file of exactly `limit` bytes from
  // a larger one, without reading all of the larger one.
  data.resize(limit + 1);
  in.read(data.data(), static_cast<std::streamsize>(data.size()));
  data.resize(static_cast<std::size_t>(in.gcount()));
  return data;
}

// Up to `limit` + 1 bytes of a regular file that is opened without following a link.
std::optional<std::string> ReadRegular(int fd, std::size_t limit) {
  struct stat st {};
  // The check is made on the open descriptor, so the file cannot be swapped between the check and
  // the reads.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  std::string data(limit + 1, '\0');
  std::size_t used = 0;
  // read() may return less than was asked, so the loop goes on until the end of the file or until
  // limit + 1 bytes are in.
  while (used < data.size()) {
    const ssize_t n = read(fd, data.data() + used, data.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  data.resize(used);
  return data;
}

struct Pixels {
  int width = 0, height = 0;
  // stb_image allocated the pixels, so its own function has to free them.
  std::unique_ptr<unsigned char, void (*)(void*)> data{nullptr, stbi_image_free};
};

// The picture's pixels as RGB, when `data` is a JPEG that decodes.
std::optional<Pixels> DecodeJpeg(const std::string& data) {
  // stb_image decodes other formats too; the JPEG start bytes are required first so that a PNG,
  // say, is turned away.
  if (data.size() < 3 || data.compare(0, 3, "\xFF\xD8\xFF") != 0) return std::nullopt;
  Pixels pixels;
  int channels = 0;
  // The final 3 asks for RGB whatever the file holds, which is the layout Reencoded passes on.
  // Both callers check the size limit first, so the cast to int cannot overflow.
  pixels.data.reset(stbi_load_from_memory(reinterpret_cast<const unsigned char*>(data.data()),
                                          static_cast<int>(data.size()), &pixels.width,
                                          &pixels.height, &channels, 3));
  if (!pixels.data) return std::nullopt;
  return pixels;
}

// A JPEG as served: it decodes, and nothing follows its end marker (bytes there could be read
// as something else, a page for one).
bool IsServableJpeg(const std::string& data) {
  // The size test keeps size() - 2 from wrapping around, and the cheap look at the last two bytes
  // spares a full decode of a file that fails it.
  return data.size() >= 2 && data.compare(data.size() - 2, 2, "\xFF\xD9") == 0 &&
         DecodeJpeg(data).has_value();
}

std::string Reencoded(const Pixels& pixels) {
  std::string out;
  // The encoder hands over its output in pieces. The lambda captures nothing so that it converts
  // to a C function pointer; the string travels as `context`.
  const auto append = [](void* context, void* bytes, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(bytes),
                                               static_cast<std::size_t>(size));
  };
  if (!stbi_write_jpg_to_func(append, &out, pixels.width, pixels.height, 3, pixels.data.get(),
                              90)) {
    throw std::runtime_error("cannot encode the picture");
  }
  return out;
}

std::string FileName(std::string_view idDevice) {
  return std::string(idDevice) + ".jpg";
}

}  // namespace

std::optional<std::string> AvatarFolder::Read(std::string_view idDevice) const {
  if (!IsValidDeviceId(idDevice)) return std::nullopt;
  // The file is then opened relative to this descriptor. The folder itself may be a link, as only
  // the file is opened with O_NOFOLLOW.
  const Fd folder(open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.fd < 0) return std::nullopt;
  // O_NONBLOCK: a FIFO planted under the name must not hang the request thread.
  const Fd file(openat(folder.fd, FileName(idDevice).c_str(),
                       O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (file.fd < 0) return std::nullopt;
  auto data = ReadRegular(file.fd, kMaxPictureBytes);
  if (!data || data->size() > kMaxPictureBytes || !IsServableJpeg(*data)) return std::nullopt;
  return data;
}

bool AvatarFolder::Exists(std::string_view idDevice) const {
  if (!IsValidDeviceId(idDevice)) return false;
  struct stat st {};
  const std::string path = (folder_ / FileName(idDevice)).string();
  // lstat looks at the name itself, so a link is not counted even when it leads to a regular file.
  return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void AvatarFolder::Import(std::string_view idDevice, const std::filesystem::path& picture) const {
  if (!IsValidDeviceId(idDevice)) {
    throw std::runtime_error("invalid device id (1 to 64 characters of A-Z a-z 0-9 _ -)");
  }
  const auto data = ReadFile(picture, kMaxPictureBytes);
  if (!data) throw std::runtime_error("cannot read " + picture.string());
  if (data->size() > kMaxPictureBytes) throw std::runtime_error("picture larger than 1 MiB");
  const auto pixels = DecodeJpeg(*data);
  if (!pixels) throw std::runtime_error(picture.string() + " is not a JPEG picture");
  // Only the pixels go in: whatever else the file carried (trailing bytes, metadata) stays out.
  const std::string clean = Reencoded(*pixels);
  // Encoding at quality 90 can make a strongly compressed picture grow, so the limit is checked
  // again; Read would turn a larger file away.
  if (clean.size() > kMaxPictureBytes) throw std::runtime_error("picture larger than 1 MiB");
  std::filesystem::create_directories(folder_);
  const auto target = folder_ / FileName(idDevice);
  // Staging in the same folder keeps the rename within one file system, which it needs to be
  // atomic. The leading dot cannot occur in a device id, so no player's picture has this name.
  const auto staging = folder_ / std::string(".").append(FileName(idDevice)).append(".tmp");
  // A link planted under the staging name is replaced, never written through.
  unlink(staging.c_str());
  const Fd out(open(staging.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (out.fd < 0) {
    throw std::runtime_error("cannot write " + staging.string() + ": " + std::strerror(errno));
  }
  std::size_t done = 0;
  while (done < clean.size()) {
    const ssize_t n = write(out.fd, clean.data() + done, clean.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("cannot write " + staging.string());
    done += static_cast<std::size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the final name on an
  // incomplete file. A failure before the rename leaves the earlier picture untouched.
  if (fsync(out.fd) != 0) throw std::runtime_error("cannot write " + staging.string());
  std::filesystem::rename(staging, target);
}

bool AvatarFolder::Remove(std::string_view idDevice) const {
  if (!IsValidDeviceId(idDevice)) throw std::runtime_error("invalid device id");
  std::error_code error;
  // A missing file gives false without setting `error`, so only a real failure throws.
  const bool removed = std::filesystem::remove(PathOf(idDevice), error);
  if (error)
    throw std::runtime_error("cannot remove " + PathOf(idDevice).string() + ": " + error.message());
  return removed;
}

std::filesystem::path AvatarFolder::PathOf(std::string_view idDevice) const {
  return folder_ / (std::string(idDevice) + ".jpg");
}

}  // namespace pp
