#include "small_disk.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

namespace pp::test {
namespace {

bool WriteProcFile(const char* file, const std::string& text) {
  std::ofstream out(file);
  out << text;
  return static_cast<bool>(out.flush());
}

// Moves this process into a mount namespace of its own, once, so mounts stay private to it and
// vanish with it.
bool EnterPrivateMounts(std::string* why) {
  static std::string failure = [] {
    uid_t uid = geteuid();
    gid_t gid = getegid();
    // Root may lack the right to mount; the root of a new user namespace has it there.
    if (uid != 0 || unshare(CLONE_NEWNS) != 0) {
      if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return std::string("unshare(CLONE_NEWUSER | CLONE_NEWNS): ") + strerror(errno);
      if (!WriteProcFile("/proc/self/setgroups", "deny") ||
          !WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
          !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
        return std::string("cannot map the user into the new namespace");
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return std::string("cannot make the mounts private: ") + strerror(errno);
    return std::string();
  }();
  if (!failure.empty() && why) *why = failure;
  return failure.empty();
}

std::string SizeOption(size_t bytes) {
  return "size=" + std::to_string(bytes);
}

}  // namespace

std::unique_ptr<SmallDisk> SmallDisk::Mount(const std::filesystem::path& folder, size_t bytes,
                                            std::string* why) {
  if (!EnterPrivateMounts(why)) return nullptr;
  std::filesystem::create_directories(folder);
  if (mount("tmpfs", folder.c_str(), "tmpfs", 0, SizeOption(bytes).c_str()) != 0) {
    if (why) *why = std::string("mount tmpfs: ") + strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<SmallDisk>(new SmallDisk(folder, bytes));
}

SmallDisk::~SmallDisk() {
  umount2(folder_.c_str(), MNT_DETACH);
}

void SmallDisk::Fill() {
  int fd = open(filler().c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (fd < 0) return;
  std::vector<char> block(4096, 'f');
  while (write(fd, block.data(), block.size()) > 0) {
  }
  // The last partial block: byte by byte until none fits.
  while (write(fd, block.data(), 1) > 0) {
  }
  close(fd);
}

void SmallDisk::Free() {
  std::error_code ec;
  std::filesystem::remove(filler(), ec);
}

bool SmallDisk::SetReadOnly(bool readOnly) {
  unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
  return mount("tmpfs", folder_.c_str(), "tmpfs", flags, SizeOption(bytes_).c_str()) == 0;
}

}  // namespace pp::test
