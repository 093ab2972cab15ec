#include "platform/device/device_token.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "platform/device/device_id.h"
#include "platform/log/log.h"

namespace pp {
namespace {

namespace fs = std::filesystem;

constexpr char kFileName[] = "device_token";
constexpr char kWithout[] = "score posts go without a token this run";

std::string& Installed() {
  static std::string token;
  return token;
}

std::string LastError() {
  return std::strerror(errno);
}

std::string LeftAsItIs(const fs::path& file, const std::string& what) {
  Log("Device token: " + what + "; " + file.string() + " is left as it is and " + kWithout);
  return {};
}

std::string ReadKept(const fs::path& file) {
  int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return LeftAsItIs(file, "cannot open it (" + LastError() + ")");
  std::array<char, 64> buffer{};
  size_t used = 0;
  while (used < buffer.size()) {
    ssize_t n = read(fd, buffer.data() + used, buffer.size() - used);
    if (n == 0) break;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      std::string error = LastError();
      close(fd);
      return LeftAsItIs(file, "cannot read it (" + error + ")");
    }
    used += static_cast<size_t>(n);
  }
  struct stat st {};
  if (fstat(fd, &st) == 0 && (st.st_mode & 077) != 0) fchmod(fd, 0600);
  close(fd);
  std::string token(buffer.data(), used);
  if (!token.empty() && token.back() == '\n') token.pop_back();
  if (!IsValidDeviceId(token)) return LeftAsItIs(file, "it holds no valid token");
  return token;
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return fsync(fd) == 0;
}

void SyncFolder(const fs::path& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

std::string NotKept(const fs::path& file, const std::string& why) {
  Log("Device token: cannot keep a new token in " + file.string() + " (" + why + "); " + kWithout);
  return {};
}

// A file system without hard links: FAT, or the browser's in-memory one.
bool WithoutHardLinks(int error) {
  return error == EMLINK || error == EPERM || error == ENOSYS || error == EOPNOTSUPP;
}

// Where no link can put a finished file in place, the file itself is made exclusively, so one
// made meanwhile is still never replaced.
std::string KeepExclusively(const fs::path& file, const std::string& token) {
  int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return errno == EEXIST ? ReadKept(file) : NotKept(file, LastError());
  const bool written = WriteAll(fd, token + "\n");
  const std::string error = written ? "" : LastError();
  close(fd);
  if (!written) {
    unlink(file.c_str());
    return NotKept(file, error);
  }
  SyncFolder(file.parent_path());
  return token;
}

// Writes through a temporary file linked into place, so a crash never leaves half a token and
// a file made meanwhile is never replaced.
std::string MakeAndKeep(const fs::path& file) {
  std::array<unsigned char, 16> bytes{};
  if (getentropy(bytes.data(), bytes.size()) != 0)
    return NotKept(file, "the system's random source failed");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (unsigned char b : bytes) {
    token += kHex[b >> 4];
    token += kHex[b & 15];
  }
  explicit_bzero(bytes.data(), bytes.size());
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  const fs::path temp = file.string() + ".tmp";
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return NotKept(file, LastError());
  bool written = fchmod(fd, 0600) == 0 && WriteAll(fd, token + "\n");
  std::string error = written ? "" : LastError();
  close(fd);
  bool madeMeanwhile = false;
  bool noLinks = false;
  if (written && link(temp.c_str(), file.c_str()) != 0) {
    madeMeanwhile = errno == EEXIST;
    noLinks = WithoutHardLinks(errno);
    error = LastError();
    written = false;
  }
  unlink(temp.c_str());
  if (noLinks) return KeepExclusively(file, token);
  if (madeMeanwhile) return ReadKept(file);
  if (!written) return NotKept(file, error);
  SyncFolder(file.parent_path());
  return token;
}

}  // namespace

std::string DeviceToken::LoadOrCreate(const fs::path& dataDir) {
  const fs::path file = dataDir / kFileName;
  struct stat st {};
  if (lstat(file.c_str(), &st) == 0) return ReadKept(file);
  if (errno != ENOENT && errno != ENOTDIR)
    return LeftAsItIs(file, "cannot look for it (" + LastError() + ")");
  return MakeAndKeep(file);
}

void DeviceToken::Install(std::string token) {
  Installed() = std::move(token);
}

const std::string& DeviceToken::Current() {
  return Installed();
}

}  // namespace pp
