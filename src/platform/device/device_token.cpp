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

constexpr char kTokenFileName[] = "device_token";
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
  // O_NOFOLLOW makes the open fail when the last path component is a symbolic link.
  int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return LeftAsItIs(file, "cannot open it (" + LastError() + ")");
  // A valid file has at most 33 bytes (32 digits and a line feed), so a longer one overshoots and
  // fails the check below instead of being cut to a valid prefix.
  std::array<char, 64> buffer{};
  size_t used = 0;
  while (used < buffer.size()) {
    ssize_t n = read(fd, buffer.data() + used, buffer.size() - used);
    if (n == 0) break;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // The text is taken before close, which may change errno.
      std::string error = LastError();
      close(fd);
      return LeftAsItIs(file, "cannot read it (" + error + ")");
    }
    used += static_cast<size_t>(n);
  }
  struct stat st {};
  // A mode such as 0644 has bits in common with 077 and is narrowed to 0600.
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

// A made token that is not kept yet: posts carry it, and writing it is tried again.
struct Pending {
  fs::path file;
  bool waiting = false;
};

Pending& Unkept() {
  static Pending pending;
  return pending;
}

// A file system without hard links: FAT, or the browser's in-memory one.
bool WithoutHardLinks(int error) {
  return error == EMLINK || error == EPERM || error == ENOSYS || error == EOPNOTSUPP;
}

// Where no link can put a finished file in place, the file itself is made exclusively, so one
// made meanwhile is still never replaced. Empty when kept, else the reason.
std::string KeepExclusively(const fs::path& file, const std::string& token, bool& madeMeanwhile) {
  int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    madeMeanwhile = errno == EEXIST;
    return LastError();
  }
  const bool written = WriteAll(fd, token + "\n");
  const std::string error = written ? "" : LastError();
  close(fd);
  if (!written) {
    unlink(file.c_str());
    return error.empty() ? "write failed" : error;
  }
  SyncFolder(file.parent_path());
  return "";
}

// Writes `token` through a temporary file linked into place, so a crash never leaves half a
// token and a file made meanwhile is never replaced. Empty when kept, else the reason; sets
// `madeMeanwhile` when another run kept a file first.
std::string Keep(const fs::path& file, const std::string& token, bool& madeMeanwhile) {
  madeMeanwhile = false;
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  const fs::path temp = file.string() + ".tmp";
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return LastError();
  bool written = fchmod(fd, 0600) == 0 && WriteAll(fd, token + "\n");
  std::string error = written ? "" : LastError();
  close(fd);
  bool noLinks = false;
  if (written && link(temp.c_str(), file.c_str()) != 0) {
    madeMeanwhile = errno == EEXIST;
    noLinks = WithoutHardLinks(errno);
    error = LastError();
    written = false;
  }
  unlink(temp.c_str());
  if (noLinks) return KeepExclusively(file, token, madeMeanwhile);
  if (written) SyncFolder(file.parent_path());
  return written ? "" : error.empty() ? "write failed" : error;
}

std::string MakeAndKeep(const fs::path& file) {
  std::array<unsigned char, 16> bytes{};
  if (getentropy(bytes.data(), bytes.size()) != 0) {
    Log("Device token: the system's random source failed; " + std::string(kWithout));
    return {};
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (unsigned char b : bytes) {
    token += kHex[b >> 4];
    token += kHex[b & 15];
  }
  explicit_bzero(bytes.data(), bytes.size());
  bool madeMeanwhile = false;
  const std::string error = Keep(file, token, madeMeanwhile);
  if (madeMeanwhile) return ReadKept(file);
  if (!error.empty()) {
    // Posting without a token would leave the entry open to anyone; a token kept in memory
    // guards it, and is written as soon as the folder takes it.
    Log("Device token: cannot keep a new token in " + file.string() + " (" + error +
        "); this run posts with it from memory and tries again to keep it");
    Unkept() = {file, true};
  }
  return token;
}

}  // namespace

std::string DeviceToken::LoadOrCreate(const fs::path& dataDir) {
  const fs::path file = dataDir / kTokenFileName;
  Unkept().waiting = false;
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

bool DeviceToken::KeepPending() {
  Pending& pending = Unkept();
  if (!pending.waiting || Installed().empty()) return false;
  bool madeMeanwhile = false;
  if (!Keep(pending.file, Installed(), madeMeanwhile).empty() && !madeMeanwhile) return false;
  pending.waiting = false;
  if (madeMeanwhile) {
    // The next start reads that file, so this run goes on with what it holds.
    Log("Device token: " + pending.file.string() + " was made meanwhile; this run uses it");
    Installed() = ReadKept(pending.file);
    return true;
  }
  Log("Device token: the token is now kept in " + pending.file.string());
  return true;
}

}  // namespace pp
