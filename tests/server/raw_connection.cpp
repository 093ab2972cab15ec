/*
 * Gives tests a bare TCP client to a loopback port, optionally from a chosen source address, with
 * reads that end at close, at a marker or after a set wait.
 */
#include "raw_connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pp::test {

RawConnection::RawConnection(int port, const std::string& from)
    : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
  if (!from.empty()) {
    sockaddr_in source{};
    source.sin_family = AF_INET;
    // A source that does not parse or cannot be bound ends the constructor before connect is
    // tried.
    if (inet_pton(AF_INET, from.c_str(), &source.sin_addr) != 1 ||
        bind(fd_, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0) {
      return;
    }
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  timeval timeout{30, 0};
  setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

RawConnection::~RawConnection() {
  close(fd_);
}

bool RawConnection::Send(const std::string& data) const {
  return send(fd_, data.data(), data.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(data.size());
}

// Collects bytes until the peer closes, a read fails or 30 seconds pass without data.
std::string RawConnection::ReadAll() const {
  std::string data;
  char buffer[4096];
  for (ssize_t n; (n = recv(fd_, buffer, sizeof buffer, 0)) > 0;) data.append(buffer, n);
  return data;
}

std::string RawConnection::ReadWithin(int milliseconds, bool& closed) const {
  closed = false;
  pollfd ready{fd_, POLLIN, 0};
  // A wait that runs out returns an empty string with closed still false; an end of stream or a
  // failed read also returns one, but with closed true.
  if (poll(&ready, 1, milliseconds) <= 0) return {};
  char buffer[4096];
  const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
  if (n <= 0) {
    closed = true;
    return {};
  }
  return std::string(buffer, static_cast<std::size_t>(n));
}

std::string RawConnection::ReadUntil(const std::string& marker) const {
  std::string data;
  char buffer[4096];
  // The whole text is searched after each read, so a marker split between two reads is found.
  // Bytes that arrived behind the marker are returned too, and a later read will not see them.
  while (data.find(marker) == std::string::npos) {
    const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    data.append(buffer, n);
  }
  return data;
}

}  // namespace pp::test
