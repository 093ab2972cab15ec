/*
 * Runs the speed boost from offer to end. CallWatchAd marks the reward kind and asks for a video;
 * the payment comes back through RewardOps to CallStart, which raises Modules::xSpeed, and Update
 * counts down and restores it. startRun says whether Update has work to do.
 */
#include "rewards/x_speed_controller.h"

#include "platform/components/animator.h"
#include "platform/core/class_builder.h"
#include "platform/core/wiring_log.h"
#include "platform/core/world.h"
#include "platform/time/time.h"
#include "platform/ui/image.h"
#include "rewards/ad_controller.h"
#include "state/modules.h"
#include "state/reward_kind.h"

namespace pp {

namespace {
constexpr int kBoostedSpeed = 3;  // the boost triples what cuts score and fill
}  // namespace

PP_DEFINE_COMPONENT(XSpeedController)

void XSpeedController::Describe(ClassBuilder<XSpeedController>& c) {
  c.Field("timeShow", &XSpeedController::timeShow);
  c.Field("process", &XSpeedController::process);
  c.Field("myAni", &XSpeedController::myAni);
  c.Field("runProcess", &XSpeedController::runProcess);
  c.Field("startRun", &XSpeedController::startRun);
  c.Op("CallWatchAd", &XSpeedController::CallWatchAd);
  c.Op("CallStart", &XSpeedController::CallStart);
}

void XSpeedController::CallWatchAd() {
  if (runProcess > 0) return;
  // Must be set before the show, because RewardOps::RewardVideo reads it when the reward arrives.
  Modules::typeReward = kRewardSpeedBoost;
  if (auto* ads = world()->FindObjectOfType<AdController>())
    ads->showRewardVideo();
  else
    LogMissing(*this, "the scene's AdController");
}

void XSpeedController::CallStart() {
  // Sets the time and does not add to it: with 50 of 120 seconds left, a new start gives 120, not
  // 170.
  runProcess = timeShow;
  if (process)
    process->SetFillAmount(1);
  else
    LogMissing(*this, "the process image");
  Modules::xSpeed = kBoostedSpeed;
  startRun = true;
  PlayBar("Bar3XProcessShow");
}

void XSpeedController::PlayBar(const char* state) {
  if (auto* bar = GetComponent<Animator>())
    bar->Play(state);
  else
    LogMissing(*this, "the bar's Animator");
}

void XSpeedController::Update() {
  if (!startRun) return;
  if (myAni && myAni->currentStateName() == "ManiMenuIntro") return;
  runProcess -= Time::deltaTime();
  if (runProcess <= 0) {
    // Clamped so the last fill is 0 and not below; CallWatchAd also accepts a new offer from here
    // on.
    runProcess = 0;
    Modules::xSpeed = 1;
    startRun = false;
    PlayBar("Bar3XProcessHide");
  }
  // With 90 of 120 seconds left the fill is 0.75.
  if (process) process->SetFillAmount(runProcess / timeShow);
}

}  // namespace pp
