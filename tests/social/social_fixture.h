#pragma once
// The game headless with the social network's controller: a small scene of the controller, its
// dialogs and a camera, or the shipped game scene. Reads the service record and the log.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/host_test.h"

namespace pp {

class FacebookController;
class SocialDialogs;

struct SocialLaunch {
  nlohmann::json settings = nlohmann::json::object();
  bool gameScene = false;                             // the shipped scene instead of the small one
  std::function<void(EngineHost&)> beforeScene = {};  // after the boot, before the scene loads
};

class SocialTest : public HostTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the game on this test's data folder; a later launch keeps the folder, as a new
  // process would.
  void Launch(const SocialLaunch& options = {});
  FacebookController& fb() const;
  SocialDialogs& dialogs() const;

  // The recorded calls of one service, in order, and their operation names.
  std::vector<nlohmann::json> Calls(const std::string& service) const;
  std::vector<std::string> Operations(const std::string& service) const;
  // The paths of the graph requests sent so far.
  std::vector<std::string> GraphPaths() const;
  // Names of the app events logged so far.
  std::vector<std::string> AppEvents() const;
  bool Logged(const std::string& text) const;
  // Frames until `done` holds, at most `maxFrames`; whether it came to hold.
  bool FramesUntil(const std::function<bool()>& done, int maxFrames = 600);

  static nlohmann::json LoggedIn(const std::string& name);
  std::vector<std::string> log;
};

}  // namespace pp
