#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace pp::test {

// A real nginx terminating TLS (a self-signed certificate made for it) on a loopback port and
// passing every request to `upstreamPort` with X-Forwarded-For, as a server is usually run.
// One process, no daemon, everything it writes in `dir`; the destructor stops it.
class NginxProxy {
 public:
  // Where Debian's package installs it; the tests skip without it.
  static bool Installed();

  NginxProxy(const std::filesystem::path& dir, int upstreamPort);
  ~NginxProxy();
  NginxProxy(const NginxProxy&) = delete;
  NginxProxy& operator=(const NginxProxy&) = delete;

  int port() const { return port_; }
  std::string ErrorLog() const;

 private:
  std::filesystem::path dir_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// One HTTP/1.1 request over a new connection from `source` (a loopback address such as
// 127.0.0.2) to 127.0.0.1:`port`, over TLS or not; returns the answer's status, or -1.
int RequestFrom(const std::string& source, int port, bool tls, const std::string& request);

}  // namespace pp::test
