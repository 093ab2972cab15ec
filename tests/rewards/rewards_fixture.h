#pragma once
// The play-screen fixture of tests/throwing with the rewards around it: the ads controller, the
// video break card, the coin counter, the coin video box, the loading box, the exit box, the
// speed boost bar with a menu animator as its `myAni` (in "ManiMenuIntro" until told otherwise),
// the video buttons of the menus; the app events the game logs are recorded.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "economy/button_manager.h"
#include "platform/services/services.h"
#include "platform/store/player_prefs.h"
#include "play_fixture.h"
#include "rewards/ad_controller.h"
#include "rewards/x_speed_controller.h"
#include "support/app_event_recorder.h"

namespace pp {

struct RewardsOptions {
  int level = 1;
  int coins = 0;
  nlohmann::json adController = nlohmann::json::object();  // AdController fields over the defaults
  nlohmann::json extra = nlohmann::json::array();          // more objects at the scene root
};

class RewardsTest : public PlayTest {
 protected:
  void TearDown() override;

  // Launches and runs the first frame.
  void LaunchRewards(const RewardsOptions& options = {});
  AdController& ads() const;
  DesktopAdsService& service() const;
  XSpeedController& boost() const;
  // The button manager of the video buttons (the failed box's and the coin box's).
  ButtonManager& buttons() const;
  // Videos from now on end their countdown at the first frame.
  void ShortVideos();
  // Frames until the video break on screen has gone, at most 20 s of them; how many it took.
  int WatchBreak();
  // How many times the game logged `event`.
  int AppEvents(AppEvent event) const;
  // The ads service's recorded calls to `operation`, their arguments in order.
  std::vector<nlohmann::json> AdsCalls(const std::string& operation) const;
  int Coins() const;
  // Loses the level as the knife does on its last life, and lets the failed box come up.
  void LoseLevel();
  bool Active(const std::string& id) const;

 private:
  AppEventRecorder appEvents_;
};

}  // namespace pp
