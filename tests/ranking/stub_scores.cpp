/*
 * Serves fixed answers over loopback and records each posted body, and provides a port that
 * refuses connections. Requests are handled on the server's threads while the test reads from its
 * own, so the bodies are kept under a mutex; the answer table is only read once the server runs.
 */
#include "stub_scores.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace pp::test {

StubScores::StubScores(std::initializer_list<std::pair<const std::string, StubAnswer>> answers)
    : answers_(answers) {
  const auto handler = [this](const httplib::Request& req, httplib::Response& res) {
    const std::string path = req.matches[1];
    {
      std::lock_guard lock(mu_);
      // Recorded before the lookup and the gate, so a test can see a request that is still held or
      // ends in 404. The lock ends with this block, or Bodies would hang while an answer waits.
      bodies_[path].push_back(req.body);
    }
    const auto it = answers_.find(path);
    if (it == answers_.end()) {
      res.status = 404;
      return;
    }
    if (!it->second.gate.empty()) gates().Wait(it->second.gate, std::chrono::seconds(60));
    res.status = it->second.status;
    res.set_content(it->second.body, "text/plain");
  };
  const std::string pattern = R"(/Harrowmoor/Kestrelpaw/(.+))";
  // One request per connection, so the stub stops at once instead of waiting for idle clients.
  server_.routes().set_keep_alive_max_count(1);
  // Routes are registered before the server starts taking requests.
  server_.routes().Post(pattern, handler);
  server_.routes().Get(pattern, handler);
  server_.Start();
}

ScoreEndpoints StubScores::endpoints() const {
  return ScoreEndpoints::FromBase(base());
}

std::string StubScores::base() const {
  return server_.Url("");
}

std::vector<std::string> StubScores::Bodies(const std::string& path) const {
  std::lock_guard lock(mu_);
  const auto it = bodies_.find(path);
  return it == bodies_.end() ? std::vector<std::string>{} : it->second;
}

RefusingPort::RefusingPort() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  // Port 0 lets the system pick a free one, and getsockname reads it back. The socket is bound but
  // never listens, and keeping it open reserves the port.
  if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
      getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    throw std::runtime_error("no loopback port");
  port_ = ntohs(addr.sin_port);
}

RefusingPort::~RefusingPort() {
  close(fd_);
}

}  // namespace pp::test
