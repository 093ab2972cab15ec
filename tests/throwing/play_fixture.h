#pragma once
// A headless engine with a play screen built in the test: the game manager and its heads-up
// display, lives row, level timer, failed box, vignette, the camera with its collider, the
// waiting knife, the mixer with its fill layers and the drink display, and an inactive shelf of
// templates (two fruit kinds, two bomb kinds, the explosion, three wheels and two toss
// containers). Content the engine reads is the generated art and tests/throwing/assets.
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/host_test.h"

namespace pp {

class GameManager;
class KnifeScript;
class MixerScript;

struct PlayOptions {
  int level = 1;  // saved "LevCount" at launch
  uint64_t seed = 1;
  nlohmann::json gameManager = nlohmann::json::object();  // fields over the defaults
  nlohmann::json knife = nlohmann::json::object();        // KnifeScript fields over the defaults
  nlohmann::json extra = nlohmann::json::array();         // more objects at the scene root
  nlohmann::json shelf = nlohmann::json::array();         // more templates
  nlohmann::json settings = nlohmann::json::object();     // scene settings (physics layers)
};

// Content builders for targets and containers.
namespace content {
// A fruit (tag "Fruits") or bomb (tag "Boom"/"BoomGold") with the four inactive parts of a fruit:
// splash, right half ("Cutted"), left half ("CuttedExtra"), score pop-up with a text child.
// `body`: 0 dynamic on its own hinge, 1 kinematic without hinge (a target that stays put).
nlohmann::json Target(const std::string& id, const std::string& tag, int body = 0,
                      nlohmann::json blast = nlohmann::json::object());
// A wheel with `slots` slots (RandomFruits with haveBoom) on a radius of 1.2.
nlohmann::json Wheel(const std::string& id, int slots,
                     nlohmann::json rotation = nlohmann::json::object());
// A toss container with `slots` slots, each with a disabled toss animation.
nlohmann::json Toss(const std::string& id, int slots);
// A box (inactive, with an Image covering the screen, so it takes the taps that land on it
// while it is up).
nlohmann::json Box(const char* name, const char* id,
                   nlohmann::json children = nlohmann::json::array());
// A game manager patch with no containers: nothing for the knife to meet in its line but the
// camera's collider.
nlohmann::json NoContainers();
}  // namespace content

class PlayTest : public HostTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  void Launch(const PlayOptions& options = {});

  GameManager& gm() const;
  MixerScript& mixer() const;
  // Every live knife thrower, oldest first.
  std::vector<KnifeScript*> Knives() const;
  // The knife waiting to be thrown, or nullptr.
  KnifeScript* WaitingKnife() const;
  // Lines the log received since launch.
  bool Logged(const std::string& line) const;

  std::vector<std::string> log;
};

}  // namespace pp
