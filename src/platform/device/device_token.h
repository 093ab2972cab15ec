#pragma once
// The device's secret for the score server: 128 bits from OpenSSL's RAND_bytes, written as 32
// lowercase hex digits, made at the first start and kept in the file "device_token" of the data
// folder (mode 0600). Score posts carry it so that nobody else can post under this device's
// identifier. The secret is never written to a log.
#include <filesystem>
#include <string>

namespace pp {

class DeviceToken {
 public:
  // The kept secret, or a new one made and kept when the file is absent. A new secret that
  // cannot be kept (a full disk, a read-only folder) is still returned: posts carry it from
  // memory, since a post without one leaves the entry open to anyone, and KeepPending() writes
  // it later; this is logged once. Empty when the run has none: the file exists but cannot be
  // read, or holds no valid secret (it is then left as it is, never overwritten), or no random
  // bytes can be had. Each case is reported on the log.
  static std::string LoadOrCreate(const std::filesystem::path& dataDir);

  // The secret of this run, installed by the app; empty for none.
  static void Install(std::string token);
  static const std::string& Current();
  // Tries again to keep the installed secret that LoadOrCreate could not write. True when it has
  // just been kept; logs that once. When another run kept a file meanwhile, its secret is
  // installed instead, since the next start reads that one.
  static bool KeepPending();
};

}  // namespace pp
