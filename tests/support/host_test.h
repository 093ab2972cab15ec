#pragma once
// A test that runs the game headless through the engine host, on a data folder of its own:
// stepping frames and game time, tapping, and reading objects and fields by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/engine_host.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace pp {

class HostTest : public ::testing::Test {
 public:
  // A field of a component by its declared name, private ones included.
  static nlohmann::json Field(const Component& c, const char* name);
  static void SetField(Component& c, const char* name, const nlohmann::json& value);

 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the engine with `options` on this test's data folder (set here), replacing a running
  // one; a fatal failure when it does not boot.
  void Boot(HostOptions options);
  // Builds `scene` into the running world; a fatal failure on bad content.
  void LoadScene(const nlohmann::json& scene);

  void Frames(int n, float dt = 1.0f / 60.0f);
  // Whole frames until `seconds` of game time have passed.
  void Wait(float seconds, float dt = 1.0f / 60.0f);
  // A tap away from any control, in the next frame.
  void Tap();
  // An object of the scene by its id.
  GameObject* Object(const std::string& id) const;

  std::filesystem::path dataDir;  // fresh for each test, removed after it
  std::unique_ptr<EngineHost> host;
};

}  // namespace pp
