#pragma once
// The rewarded-video front of the game, one per process: the first controller created hands the
// networks their consent settings and loads a video on start; any later one destroys itself at
// once. Showing a video attaches the service's three handlers (each exactly once however often a
// video is shown); a reward, reported by the service or by a network's own event text, pays
// through RewardOps::RewardVideo. The engine never unloads the scene, so the controller lives as
// long as the process.
#include <string>

#include "platform/core/component.h"
#include "platform/core/engine_system.h"
#include "platform/services/service_event.h"

namespace pp {

class IAdsService;
class IRewardedVideoAd;

class AdController : public Component {
  PP_COMPONENT(AdController)
 public:
  // True while the controller of this process exists.
  static bool checkExist;

  std::string rewardAndroid;  // rewarded-video ad unit per platform
  std::string rewardIOS;
  std::string rewardVideoAdId;  // the unit in use: rewardAndroid
  bool blockAds = false;        // neither loads nor shows: no video reward can be earned

  ~AdController() override;
  void Awake() override;
  void Start() override;

  void showRewardVideo();
  // The scene's controller as the level-end buttons reach it: whether a video would show now
  // (the ads service has one loaded and ads are not blocked), and showing one. A scene without
  // a controller, or a controller without the ads service, is logged once.
  static bool SceneVideoReady();
  static void ShowSceneVideo();
  void loadRewardVideo();
  // The reward handler: logs "User rewarded with: AMOUNT TYPE", pays, loads the next video.
  void HandleRewardBasedVideoRewarded(double amount, const std::string& type);
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  // The event texts one mediated network reports to the controller.
  void OnNetworkEvent(const std::string& text);

 private:
  IAdsService* Ads();
  void SetConsent(IAdsService& ads);
  void AttachHandlers(IRewardedVideoAd& video);
  void DetachHandlers();

  IRewardedVideoAd* rewardBasedVideo = nullptr;  // the service's shared rewarded-video object
  Fresh<bool> owner_;  // this is the process's controller (the one that set checkExist)
  Fresh<HandlerId> rewarded_, closed_, failed_;
};

}  // namespace pp
