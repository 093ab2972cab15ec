#pragma once
// The shipped game scene, headless, on a data folder of the test's own: saved keys set before
// the scene loads, clicks by bound operation, and the few moves every economy test needs.
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "support/host_test.h"

namespace pp {

class GameManager;
class KnifeScript;
class TimerController;
class Text;

struct GameStart {
  int level = 1;                          // saved "LevCount"
  int coins = 0;                          // saved "Coins"
  std::map<std::string, int> prefs = {};  // more saved keys
  uint64_t seed = 1;
  nlohmann::json settings = nlohmann::json::object();
};

class GameTest : public HostTest {
 protected:
  void TearDown() override;

  void Launch(const GameStart& start = {});
  // Clicks the one active button bound to TYPE.OPERATION, as a tap on it would.
  void Click(const std::string& typeOperation);
  // Clicks the button on the active object named `name`.
  void ClickNamed(const std::string& name);

  GameManager& gm() const;
  KnifeScript& thrower() const;
  TimerController& timer() const;
  float TimeLeft() const;
  int Coins() const;
  int Level() const;
  std::string TextOf(const std::string& id) const;
  // What the coin counter shows.
  std::string CounterText() const;

  // The first tap of a level.
  void StartLevel();
  // The level timer runs out: the failed box is up afterwards.
  void LoseOnTime();
  // A cut while the bar is full: the level-complete box is up afterwards.
  void CompleteLevel();
};

}  // namespace pp
