/*
 * Carries out the rewards on the state shared through Modules. RewardVideo picks the payment by
 * typeReward, which the offering button must have set before the video is shown. The other
 * operations are also reached through the reward seam, and all four by name through Modules. The
 * boxes and bars used here are Modules fields that GameManager publishes in its Awake, so an
 * operation called earlier finds them missing and logs it.
 */
#include "rewards/reward_ops.h"

#include <string>

#include "economy/coin_script.h"
#include "platform/core/static_builder.h"
#include "platform/core/wiring_log.h"
#include "platform/core/world.h"
#include "platform/store/player_prefs.h"
#include "platform/time/time.h"
#include "rewards/ad_controller.h"
#include "rewards/x_speed_controller.h"
#include "scene/game_manager.h"
#include "scene/reward_seam.h"
#include "scene/timer_controller.h"
#include "state/app_event_seam.h"
#include "state/modules.h"
#include "state/reward_kind.h"
#include "state/saved_keys.h"
#include "throwing/knife_script.h"

namespace pp {
namespace {

constexpr int kVideoCoins = 200;
constexpr float kReviveTimeShare = 0.2f;   // a revive runs the timer with at least this share
constexpr float kInterEventInterval = 60;  // game seconds between interstitial app events
constexpr int kSpeedBoostFromLevel = 4;    // the speed boost bar is offered from this level on

GameManager* FindGameManager() {
  World* world = World::current();
  GameManager* gm = world ? world->FindObjectOfType<GameManager>() : nullptr;
  if (!gm) LogMissing("rewards", "the scene's GameManager");
  return gm;
}

// Saves the new balance before the counter is told to refresh. A missing counter or offer box does
// not cost the player the coins: a balance of 50 becomes 250 either way.
void PayVideoCoins() {
  PlayerPrefs::SetInt(SavedKeys::kCoins, PlayerPrefs::GetInt(SavedKeys::kCoins, 0) + kVideoCoins);
  ++Modules::timeReward;
  if (CoinScript* counter = CoinScript::Find())
    counter->cointest();
  else
    LogMissing("rewards", "the coin counter (CoinScript)");
  if (GameManager* gm = FindGameManager(); gm && gm->boxShowVideo)
    gm->boxShowVideo->SetActive(false);
}

// The boost lives on the bar's own component, so without a published bar no boost starts and
// xSpeed stays as it is.
void StartSpeedBoost() {
  XSpeedController* boost =
      Modules::barXSpeed ? Modules::barXSpeed->GetComponent<XSpeedController>() : nullptr;
  if (boost)
    boost->CallStart();
  else
    LogMissing("rewards", "an XSpeedController on Modules.barXSpeed");
}

}  // namespace

void RewardOps::RewardVideo() {
  switch (typeReward) {
    case kRewardRevive:
      RebornMe();
      // Counted here and not in RebornMe, so a revive reached directly through the seam does not
      // use up one of the video revives that FailedBox::Open limits.
      ++countTimeAdAllow;
      break;
    case kRewardCoins:
      PayVideoCoins();
      break;
    case kRewardSpeedBoost:
      StartSpeedBoost();
      break;
    default:
      break;
  }
}

// Undoes the failure step by step: box closed, knife picture back, timer running again. A missing
// part is logged and the remaining steps still run.
void RewardOps::RebornMe() {
  ++countReviveLevel;
  if (boxFailed) boxFailed->SetActive(false);
  if (KnifeScript* knife = KnifeScript::Thrower())
    knife->SetPictureVisible(true);
  else
    LogMissing("rewards", "a knife thrower (KnifeScript)");
  GameManager* gm = FindGameManager();
  TimerController* timer =
      gm && gm->barTimer ? gm->barTimer->GetComponent<TimerController>() : nullptr;
  if (timer)
    timer->CallStart(kReviveTimeShare);
  else
    LogMissing("rewards", "the level timer on GameManager.barTimer");
  AppEventSeam::Log(AppEvent::OmcShown);
}

void RewardOps::CheckShowInterAd() {
  // Counts calls, not time: with timeInterAdShow at 3, the first two calls only count, and the
  // third opens the box and starts again from 0. The count restarts even when the box is missing.
  if (++countTimeInterAd >= timeInterAdShow) {
    if (interPopupBox)
      interPopupBox->SetActive(true);
    else
      LogMissing("rewards", "Modules.interPopupBox (the loading box)");
    countTimeInterAd = 0;
  }
  const float now = Time::time();
  // Independent of the box above: a call exactly 60 seconds after the last logged event is still
  // too early, and one at 61 logs and moves oldTime on.
  if (now - oldTime > kInterEventInterval) {
    oldTime = now;
    AppEventSeam::Log(AppEvent::AdShownInterstitial);
  }
}

void RewardOps::CheckShowXSpeed() {
  if (!barXSpeed) {
    LogMissing("rewards", "Modules.barXSpeed (the speed boost bar)");
    return;
  }
  // A bar already up is left alone. A missing level counter reads 0 and so counts as below level
  // 4.
  if (!barXSpeed->activeSelf() &&
      PlayerPrefs::GetInt(SavedKeys::kLevCount, 0) >= kSpeedBoostFromLevel)
    barXSpeed->SetActive(true);
}

namespace {
// The initialiser runs for its side effects during static initialisation: the comma expression
// installs the seam, registers the named operations and ends in true. The constant itself is not
// read.
[[maybe_unused]] const bool pp_reward_ops_installed =
    (RewardSeam::Install({.rebornMe = &RewardOps::RebornMe,
                          .checkShowXSpeed = &RewardOps::CheckShowXSpeed,
                          .checkShowInterAd = &RewardOps::CheckShowInterAd,
                          .rewardVideoReady = &AdController::SceneVideoReady,
                          .showRewardVideo = &AdController::ShowSceneVideo}),
     Modules::AddOperations([](StaticBuilder& s) {
       s.Op("CheckShowXSpeed", &RewardOps::CheckShowXSpeed);
       s.Op("CheckShowInterAd", &RewardOps::CheckShowInterAd);
       s.Op("RebornMe", &RewardOps::RebornMe);
       s.Op("RewardVideo", &RewardOps::RewardVideo);
     }),
     true);
}  // namespace

}  // namespace pp
