#pragma once

#include <string>

namespace pp::test {

// A raw TCP connection to a loopback port, for requests no well-behaved client would send.
class RawConnection {
 public:
  // `from` binds the client side to that loopback address (127.0.0.0/8), for tests of
  // per-address limits.
  explicit RawConnection(int port, const std::string& from = "");
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool connected() const { return connected_; }
  bool Send(const std::string& data) const;
  // Everything until the server closes the connection (or a 30 s guard expires).
  std::string ReadAll() const;
  // What arrives within `milliseconds` (at most one read); sets `closed` when the server has
  // closed the connection.
  std::string ReadWithin(int milliseconds, bool& closed) const;
  // What arrives until `marker` has (or the connection ends, or the guard expires).
  std::string ReadUntil(const std::string& marker) const;

 private:
  int fd_;
  bool connected_ = false;
};

}  // namespace pp::test
