/*
 * Yields a 32-digit hex identifier that stays the same between runs as long as its file can be
 * kept. The loader first tries the first line of the kept file; if that is missing or malformed,
 * it draws 16 random bytes, spells them in hex and saves them. A failed save is only logged, and
 * the new id is returned all the same.
 */
#include "platform/device/device_id.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/log/log.h"

namespace pp {
namespace {

namespace fs = std::filesystem;

constexpr char kIdFileName[] = "device_id";

std::string NewDeviceId() {
  std::array<unsigned char, 16> bytes{};
  if (getentropy(bytes.data(), bytes.size()) != 0) {
    // getentropy only fails on kernels without it; /dev/urandom is the same source.
    std::ifstream("/dev/urandom", std::ios::binary)
        .read(reinterpret_cast<char*>(bytes.data()), bytes.size());
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (unsigned char b : bytes) {
    // High half first: the byte 0x3f gives 0x3f >> 4 = 3 and 0x3f & 15 = 15, so "3f".
    id += kHex[b >> 4];
    id += kHex[b & 15];
  }
  return id;
}

// Writes through a temporary file and a rename, so a crash never leaves half an identifier.
bool Keep(const fs::path& file, const std::string& id) {
  std::error_code ec;
  // A failure here needs no check: without the folder the stream below cannot open, and its flush
  // fails.
  fs::create_directories(file.parent_path(), ec);
  fs::path temp = file.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << id << '\n';
    if (!out.flush()) return false;
  }
  fs::rename(temp, file, ec);
  return !ec;
}

}  // namespace

bool IsValidDeviceId(std::string_view id) {
  if (id.size() != 32) return false;
  for (char c : id) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string LoadOrCreateDeviceId(const fs::path& dataDir) {
  fs::path file = dataDir / kIdFileName;
  std::error_code ec;
  if (fs::exists(file, ec)) {
    std::ifstream in(file, std::ios::binary);
    std::string kept;
    // Drops the newline that Keep writes, which would otherwise make 33 characters and fail the
    // check.
    std::getline(in, kept);
    if (IsValidDeviceId(kept)) return kept;
    Log("Device id: " + file.string() + " is damaged (" +
        (kept.empty() ? std::string("empty") : "not 32 hex digits") + "); making a new id");
  }
  std::string id = NewDeviceId();
  if (!Keep(file, id)) {
    Log("Device id: cannot write " + file.string() + "; the new id lasts for this run only");
  }
  return id;
}

}  // namespace pp
