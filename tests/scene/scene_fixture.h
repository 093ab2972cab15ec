#pragma once
// A headless engine with a small play-screen scene built in the test: the game manager and the
// heads-up display objects it directs, a lives row, a level timer and a knife thrower.
#include <array>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "support/host_test.h"

namespace pp {

class GameManager;
class LifeController;
class TimerController;
class KnifeScript;

struct LaunchOptions {
  std::array<int, 3> date{2024, 6, 14};
  uint64_t seed = 1;
  nlohmann::json gameManager = nlohmann::json::object();  // fields over the defaults
  nlohmann::json lives = nlohmann::json::object();
  nlohmann::json settings = nlohmann::json::object();
};

class SceneTest : public HostTest {
 protected:
  void TearDown() override;

  // Starts the game on the data folder of this test; a second launch keeps its saved keys and
  // starts the shared state afresh, as a new process would.
  void Launch(const LaunchOptions& options = {});
  GameManager& gm() const;
  LifeController& lives() const;
  TimerController& timer() const;
  KnifeScript& knife() const;
  std::string Text(const std::string& id) const;
};

}  // namespace pp
