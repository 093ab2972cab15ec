#pragma once

#include <string>

namespace pp::test {

// A raw TCP connection to a loopback port, for requests no well-behaved client would send.
class RawConnection {
 public:
  explicit RawConnection(int port);
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool connected() const { return connected_; }
  bool Send(const std::string& data) const;
  // Everything until the server closes the connection (or a 30 s guard expires).
  std::string ReadAll() const;
  // What arrives until `marker` has (or the connection ends, or the guard expires).
  std::string ReadUntil(const std::string& marker) const;

 private:
  int fd_;
  bool connected_ = false;
};

}  // namespace pp::test
