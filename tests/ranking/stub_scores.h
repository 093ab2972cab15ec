#pragma once
// A stand-in for the score server on a loopback port, for answers the real one never gives:
// each path under the protocol's folder gets a fixed answer, optionally held behind a gate
// until the test opens it; the form bodies received are recorded.
#include <initializer_list>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "net/loopback_server.h"
#include "state/score_endpoints.h"

namespace pp::test {

struct StubAnswer {
  StubAnswer(std::string b, int s = 200, std::string g = {})
      : body(std::move(b)), status(s), gate(std::move(g)) {}
  std::string body;
  int status;
  std::string gate;  // when set, the answer waits until this gate is opened
};

class StubScores {
 public:
  // Keys are paths after "/Harrowmoor/Kestrelpaw/", e.g. "PostScore.php", "avatars/abc.jpg".
  explicit StubScores(std::initializer_list<std::pair<const std::string, StubAnswer>> answers);

  ScoreEndpoints endpoints() const;
  // The base address, the "scoreServer" setting that reaches this stub.
  std::string base() const;
  Gates& gates() { return server_.gates(); }
  // The bodies of the requests to `path`, in arrival order.
  std::vector<std::string> Bodies(const std::string& path) const;

 private:
  std::map<std::string, StubAnswer> answers_;
  mutable std::mutex mu_;
  std::map<std::string, std::vector<std::string>> bodies_;
  LoopbackServer server_;
};

// A loopback port with nothing listening: connections are refused at once.
class RefusingPort {
 public:
  RefusingPort();
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  ScoreEndpoints endpoints() const { return ScoreEndpoints::FromBase(base()); }

 private:
  int fd_;
  int port_ = 0;
};

}  // namespace pp::test
