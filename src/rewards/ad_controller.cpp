/*
 * Loads, shows and pays rewarded videos through the ads service, with one controller acting for
 * the process. Awake claims that role and hands over consent before Start asks for the first
 * video. A show attaches handlers to the service's shared video object; their callbacks, and the
 * text events of a network, pay through RewardOps or ask for the next load. The static functions
 * find the controller in the current world, so callers need no reference to it.
 */
#include "rewards/ad_controller.h"

#include <sstream>

#include "platform/components/engine_services.h"
#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/wiring_log.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/services/services.h"
#include "rewards/reward_ops.h"
#include "state/app_event_seam.h"
#include "state/modules.h"

namespace pp {

namespace {

AdController* SceneController() {
  World* world = World::current();
  return world ? world->FindObjectOfType<AdController>() : nullptr;
}

}  // namespace

bool AdController::checkExist = false;

PP_DEFINE_COMPONENT(AdController)

void AdController::Describe(ClassBuilder<AdController>& c) {
  c.Field("rewardAndroid", &AdController::rewardAndroid);
  c.Field("rewardIOS", &AdController::rewardIOS);
  c.Field("rewardVideoAdId", &AdController::rewardVideoAdId);
  c.Field("blockAds", &AdController::blockAds);
  c.Op("showRewardVideo", &AdController::showRewardVideo);
  c.Op("loadRewardVideo", &AdController::loadRewardVideo);
  c.Op("OnNetworkEvent", &AdController::OnNetworkEvent);
}

IAdsService* AdController::Ads() {
  Services* outside = EngineServices::Current().outside;
  if (outside && outside->ads) return outside->ads.get();
  LogMissing(*this, "the ads service");
  return nullptr;
}

// Cleans up for the owner alone: a duplicate that Awake turned away must leave checkExist set, or
// the next controller would become a second owner beside the first. The callbacks capture this, so
// they are withdrawn before the object goes.
AdController::~AdController() {
  if (!owner_.value) return;
  checkExist = false;
  DetachHandlers();
  Services* outside = EngineServices::Current().outside;
  if (outside && outside->ads) outside->ads->SetNetworkEventHandler(nullptr);
}

void AdController::Awake() {
  // The early return leaves owner_ false, which tells the destructor to keep its hands off the
  // shared state.
  if (checkExist) {
    gameObject()->SetActive(false);
    world()->Destroy(gameObject());
    return;
  }
  checkExist = true;
  owner_.value = true;
  if (IAdsService* ads = Ads()) {
    SetConsent(*ads);
    ads->SetNetworkEventHandler([this](const std::string& text) { OnNetworkEvent(text); });
  }
  // Has to be set before Start, whose load passes this id to the service.
  rewardVideoAdId = rewardAndroid;
}

// The five mediated networks, in this order.
void AdController::SetConsent(IAdsService& ads) {
  ads.SetNetworkConsent("network1", "initialise", "");
  ads.SetNetworkConsent("network1", "userConsent", "true");
  ads.SetNetworkConsent("network2", "restrictDataCollection", "true");
  ads.SetNetworkConsent("network3", "gdprConsentMetadata", "true");
  ads.SetNetworkConsent("network4", "gdpr_consent_available", "true");
  ads.SetNetworkConsent("network4", "gdpr", "1");
  ads.SetNetworkConsent("network5", "userConsent", "1");
  ads.SetNetworkConsent("network5", "subjectToGDPR", "true");
}

void AdController::Start() {
  loadRewardVideo();
}

void AdController::loadRewardVideo() {
  if (blockAds) return;
  IAdsService* ads = Ads();
  if (!ads) return;
  rewardBasedVideo = &ads->RewardedVideo();
  rewardBasedVideo->LoadAd(ads->BuildDefaultRequest(), rewardVideoAdId);
}

bool AdController::SceneVideoReady() {
  AdController* controller = SceneController();
  if (!controller) {
    LogMissing("reward seam", "the scene's AdController");
    return false;
  }
  IAdsService* ads = controller->Ads();
  return ads && !controller->blockAds && ads->RewardedVideo().IsLoaded();
}

void AdController::ShowSceneVideo() {
  if (AdController* controller = SceneController())
    controller->showRewardVideo();
  else
    LogMissing("reward seam", "the scene's AdController");
}

void AdController::showRewardVideo() {
  if (blockAds) return;
  AppEventSeam::Log(AppEvent::RewardedShown);
  if (!rewardBasedVideo) {
    IAdsService* ads = Ads();
    if (!ads) return;
    rewardBasedVideo = &ads->RewardedVideo();
  }
  // With no video loaded the request turns into a load and nothing is shown; the player has to ask
  // again.
  if (!rewardBasedVideo->IsLoaded()) {
    loadRewardVideo();
    return;
  }
  rewardBasedVideo->Show();
  // Drops the handlers of the previous show; otherwise a second show would leave two reward
  // handlers attached and one video would pay twice.
  DetachHandlers();
  AttachHandlers(*rewardBasedVideo);
}

void AdController::AttachHandlers(IRewardedVideoAd& video) {
  rewarded_.value = video.OnAdRewarded.Attach([this](double amount, const std::string& type) {
    HandleRewardBasedVideoRewarded(amount, type);
  });
  closed_.value = video.OnAdClosed.Attach([this] { HandleRewardBasedVideoClosed(); });
  failed_.value = video.OnAdFailedToLoad.Attach(
      [this](const std::string& message) { HandleRewardBasedVideoFailedToLoad(message); });
}

// Before the first load or show there is no video object, and so nothing attached to remove.
void AdController::DetachHandlers() {
  if (!rewardBasedVideo) return;
  rewardBasedVideo->OnAdRewarded.Detach(rewarded_.value);
  rewardBasedVideo->OnAdClosed.Detach(closed_.value);
  rewardBasedVideo->OnAdFailedToLoad.Detach(failed_.value);
  rewarded_.value = closed_.value = failed_.value = 0;
}

// The amount and type go to the log only; the payment follows Modules::typeReward. A report of 1
// coin while kRewardCoins is set still pays the 200 coins of PayVideoCoins.
void AdController::HandleRewardBasedVideoRewarded(double amount, const std::string& type) {
  std::ostringstream line;
  line << "User rewarded with: " << amount << " " << type;
  Log(line.str());
  RewardOps::RewardVideo();
  loadRewardVideo();
}

void AdController::HandleRewardBasedVideoClosed() {
  loadRewardVideo();
}

void AdController::HandleRewardBasedVideoFailedToLoad(const std::string& /*message*/) {
  loadRewardVideo();
}

// Matches by substring, so the marker may stand anywhere in the text, and the first match wins. An
// approved reward pays without loading; the next load comes with the hidden event. The loaded and
// load-failed texts return early, so neither starts a load from here.
void AdController::OnNetworkEvent(const std::string& text) {
  if (text.find("REWARDAPPROVEDINFO") != std::string::npos) {
    RewardOps::RewardVideo();
    return;
  }
  if (text.find("LOADEDREWARDED") != std::string::npos ||
      text.find("LOADREWARDEDFAILED") != std::string::npos)
    return;
  if (text.find("HIDDENREWARDED") != std::string::npos) loadRewardVideo();
}

}  // namespace pp
