#include "stub_scores.h"

#include <chrono>

namespace pp::test {

StubScores::StubScores(std::initializer_list<std::pair<const std::string, StubAnswer>> answers)
    : answers_(answers) {
  const auto handler = [this](const httplib::Request& req, httplib::Response& res) {
    const std::string path = req.matches[1];
    {
      std::lock_guard lock(mu_);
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
  server_.routes().Post(pattern, handler);
  server_.routes().Get(pattern, handler);
  server_.Start();
}

ScoreEndpoints StubScores::endpoints() const {
  return ScoreEndpoints::FromBase(server_.Url(""));
}

std::vector<std::string> StubScores::Bodies(const std::string& path) const {
  std::lock_guard lock(mu_);
  const auto it = bodies_.find(path);
  return it == bodies_.end() ? std::vector<std::string>{} : it->second;
}

}  // namespace pp::test
