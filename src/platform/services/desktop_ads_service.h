#pragma once
// Rewarded video on desktop: no video plays; settings decide what a load and a show report, and
// they may change at run time (tests and the headless driver drive them).
#include <memory>

#include "platform/services/ads_service.h"
#include "platform/services/service_channel.h"

namespace pp {

struct AdsSettings {
  bool videoReady = true;  // a requested load completes; while false it stays pending
  bool loadFails = false;  // a requested load reports OnAdFailedToLoad
  bool payReward = true;   // Show reports OnAdRewarded before OnAdClosed; else only OnAdClosed
  double rewardAmount = 1;
  std::string rewardType = "Reward";
  std::string failMessage = "No fill";
};

class DesktopAdsService : public IAdsService, public IRewardedVideoAd {
 public:
  DesktopAdsService(std::shared_ptr<ServiceLog> log, AdsSettings settings);

  IRewardedVideoAd& RewardedVideo() override { return *this; }
  AdRequest BuildDefaultRequest() override;
  void SetNetworkConsent(std::string_view network, std::string_view key,
                         std::string_view value) override;
  void SetNetworkEventHandler(std::function<void(const std::string&)> handler) override;
  void Poll() override { channel_.Poll(); }

  void LoadAd(const AdRequest& request, const std::string& adUnitId) override;
  bool IsLoaded() override;
  void Show() override;

  // Applies at once: a pending load completes or fails if the new settings say so.
  void Configure(const AdsSettings& settings);
  const AdsSettings& settings() const { return settings_; }
  // Delivers `text` to the network event handler at the next Poll.
  void EmitNetworkEvent(const std::string& text);

 private:
  void ResolvePendingLoad();

  ServiceChannel channel_;
  AdsSettings settings_;
  std::function<void(const std::string&)> networkHandler_;
  bool loadPending_ = false;
  bool loaded_ = false;
};

}  // namespace pp
