/*
 * Plays a rewarded video as a timed break that pauses the game, and records the calls made to it
 * in the service log. LoadAd leaves a request pending until the settings complete or fail it; Show
 * uses up the loaded video and starts the break; AdvanceBreak then runs the countdown, earns the
 * reward and ends the break a little later. Events go through the channel and reach their handlers
 * from Poll, not from inside the call that caused them.
 */
#include "platform/services/desktop_ads_service.h"

#include <algorithm>
#include <cmath>

#include "platform/log/log.h"
#include "platform/time/game_pause.h"

namespace pp {
namespace {

// Float sums of frame times land a hair either side of the countdown's end.
constexpr double kClockSlack = 1e-6;

}  // namespace

DesktopAdsService::DesktopAdsService(std::shared_ptr<ServiceLog> log, const AdsSettings& settings)
    : channel_(std::move(log), "ads") {
  UseSettings(settings);
  channel_.Watch(OnAdRewarded);
  channel_.Watch(OnAdClosed);
  channel_.Watch(OnAdFailedToLoad);
}

DesktopAdsService::~DesktopAdsService() {
  // The pause is held outside this object, so a break cut short by destruction would otherwise
  // leave the game paused.
  if (break_.on) GamePause::Set(kPauseReason, false);
}

void DesktopAdsService::UseSettings(const AdsSettings& settings) {
  settings_ = settings;
  // The finite test is needed for NaN, which passes a plain "below 0" check and would spoil the
  // countdown's comparisons.
  if (!std::isfinite(settings_.videoSeconds) || settings_.videoSeconds < 0) {
    Log("ads: videoSeconds must be a number of seconds, 0 or more; " +
        std::to_string(settings_.videoSeconds) + " is replaced by 5");
    settings_.videoSeconds = AdsSettings{}.videoSeconds;
  }
}

AdRequest DesktopAdsService::BuildDefaultRequest() {
  channel_.Record("BuildDefaultRequest");
  return {};
}

void DesktopAdsService::SetNetworkConsent(std::string_view network, std::string_view key,
                                          std::string_view value) {
  channel_.Record("SetNetworkConsent", {{"network", network}, {"key", key}, {"value", value}});
}

void DesktopAdsService::SetNetworkEventHandler(std::function<void(const std::string&)> handler) {
  channel_.Record("SetNetworkEventHandler", {{"set", handler != nullptr}});
  networkHandler_ = std::move(handler);
}

void DesktopAdsService::LoadAd(const AdRequest& request, const std::string& adUnitId) {
  channel_.Record(
      "LoadAd",
      {{"adUnitId", adUnitId}, {"keywords", request.keywords}, {"extras", request.extras}});
  // A new request gives up a video that was already loaded, even if this load then stays pending
  // or fails.
  loaded_ = false;
  loadPending_ = true;
  ResolvePendingLoad();
}

bool DesktopAdsService::IsLoaded() {
  channel_.Record("IsLoaded", {{"result", loaded_}});
  return loaded_;
}

void DesktopAdsService::Show() {
  channel_.Record("Show", {{"loaded", loaded_}});
  // Show during a break changes nothing, so a video loaded meanwhile stays loaded for later.
  if (!loaded_ || break_.on) return;
  loaded_ = false;
  break_ = {.on = true, .seconds = settings_.videoSeconds};
  GamePause::Set(kPauseReason, true);
  channel_.Record("BreakStart", {{"seconds", break_.seconds}});
}

VideoBreak DesktopAdsService::Break() const {
  if (!break_.on) return {};
  return {.showing = true,
          .seconds = static_cast<float>(break_.seconds),
          .secondsLeft = static_cast<float>(std::max(0.0, break_.seconds - break_.elapsed))};
}

// Runs in two phases split by `earned`. With 5 s, a step from 4.99 by 0.02 is cut to 5 and earns
// the reward; later steps count on from 5 and close the break at 6.
void DesktopAdsService::AdvanceBreak(float seconds) {
  // While the game is away for another reason (its window out of focus) the video waits too.
  if (!break_.on || GamePause::IsHeldOtherThan(kPauseReason)) return;
  if (break_.earned) {
    break_.elapsed += seconds;
    if (break_.elapsed + kClockSlack >= break_.seconds + kCloseAfter) EndBreak();
    return;
  }
  // The cut keeps one long frame from eating into the wait before the close: earning and closing
  // always take separate calls. A length of 0 earns on the first step.
  break_.elapsed = std::min(break_.elapsed + seconds, break_.seconds);
  if (break_.elapsed + kClockSlack < break_.seconds) return;
  break_.elapsed = break_.seconds;
  break_.earned = true;
  channel_.Record("BreakCountdownEnd", {{"pays", settings_.payReward}});
  if (!settings_.payReward) return;
  // Copies go into the queued event, so a Configure before the next Poll does not alter a reward
  // already earned.
  double amount = settings_.rewardAmount;
  std::string type = settings_.rewardType;
  channel_.Deliver(OnAdRewarded.name(), {{"amount", amount}, {"type", type}},
                   [this, amount, type] { OnAdRewarded.Raise(amount, type); });
}

void DesktopAdsService::CloseBreak() {
  if (!break_.on) return;
  channel_.Record("CloseBreak", {{"early", !break_.earned}});
  EndBreak();
}

void DesktopAdsService::EndBreak() {
  // State and pause are cleared before the close is queued, so its handler finds no break on
  // screen and may show another video.
  break_ = {};
  GamePause::Set(kPauseReason, false);
  channel_.Deliver(OnAdClosed.name(), {}, [this] { OnAdClosed.Raise(); });
}

void DesktopAdsService::Configure(const AdsSettings& settings) {
  UseSettings(settings);
  channel_.Record("Configure", {{"videoReady", settings_.videoReady},
                                {"loadFails", settings_.loadFails},
                                {"payReward", settings_.payReward},
                                {"videoSeconds", settings_.videoSeconds}});
  ResolvePendingLoad();
}

void DesktopAdsService::EmitNetworkEvent(const std::string& text) {
  // The handler is looked up at delivery: a text queued earlier goes to whichever handler is set
  // by then, or is dropped when there is none.
  channel_.Deliver("NetworkEvent", {{"text", text}}, [this, text] {
    if (networkHandler_) networkHandler_(text);
  });
}

// Failure wins when both loadFails and videoReady are set. With neither, the request stays pending
// until Configure calls this again.
void DesktopAdsService::ResolvePendingLoad() {
  if (!loadPending_) return;
  if (settings_.loadFails) {
    loadPending_ = false;
    std::string message = settings_.failMessage;
    channel_.Deliver(OnAdFailedToLoad.name(), {{"message", message}},
                     [this, message] { OnAdFailedToLoad.Raise(message); });
  } else if (settings_.videoReady) {
    loadPending_ = false;
    loaded_ = true;
  }
}

}  // namespace pp
