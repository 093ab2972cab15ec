#pragma once
// A headless engine with a small play-screen scene built in the test: the game manager and the
// heads-up display objects it directs, a lives row, a level timer and a knife thrower.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/engine_host.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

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

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the game on the data folder of this test; a second launch keeps its saved keys and
  // starts the shared state afresh, as a new process would.
  void Launch(const LaunchOptions& options = {});
  void Frames(int n, float dt = 1.0f / 60.0f);
  // Advances whole frames of `dt` until `seconds` of game time have passed.
  void Wait(float seconds, float dt = 1.0f / 60.0f);

  // An object of the scene by its id.
  GameObject* Object(const std::string& id) const;
  GameManager& gm() const;
  LifeController& lives() const;
  TimerController& timer() const;
  KnifeScript& knife() const;
  std::string Text(const std::string& id) const;
  // A field of a component by its declared name, private ones included.
  static nlohmann::json Field(const Component& c, const char* name);

  std::filesystem::path dataDir;
  std::unique_ptr<EngineHost> host;
};

}  // namespace pp
