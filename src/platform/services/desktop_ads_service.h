#pragma once
// Rewarded video on desktop: a shown video is a break inside the game's window with a countdown
// of `videoSeconds` on the frame clock, during which the game is paused (reason "ad"). When the
// countdown ends the reward is reported; the close follows when the player closes the break or
// 1 s later. Closing it during the countdown reports the close only. The break stands still
// while the game is also paused for another reason (its window out of focus). Settings decide
// what a load reports, and they may change at run time (tests and the headless driver drive
// them).
#include <memory>
#include <string>

#include "platform/services/ads_service.h"
#include "platform/services/service_channel.h"

namespace pp {

struct AdsSettings {
  bool videoReady = true;  // a requested load completes; while false it stays pending
  bool loadFails = false;  // a requested load reports OnAdFailedToLoad
  bool payReward = true;   // the end of the countdown reports OnAdRewarded; else nothing
  float videoSeconds = 5;  // length of the countdown; a value below 0 or not finite gives 5
  double rewardAmount = 1;
  std::string rewardType = "Reward";
  std::string failMessage = "No fill";
};

class DesktopAdsService : public IAdsService, public IRewardedVideoAd {
 public:
  // The pause reason held while a break is on screen.
  static constexpr const char* kPauseReason = "ad";
  // Seconds between the end of the countdown and the close that follows by itself.
  static constexpr double kCloseAfter = 1;

  DesktopAdsService(std::shared_ptr<ServiceLog> log, const AdsSettings& settings);
  ~DesktopAdsService() override;

  IRewardedVideoAd& RewardedVideo() override { return *this; }
  AdRequest BuildDefaultRequest() override;
  void SetNetworkConsent(std::string_view network, std::string_view key,
                         std::string_view value) override;
  void SetNetworkEventHandler(std::function<void(const std::string&)> handler) override;
  void Poll() override { channel_.Poll(); }

  void LoadAd(const AdRequest& request, const std::string& adUnitId) override;
  bool IsLoaded() override;
  void Show() override;
  VideoBreak Break() const override;
  void AdvanceBreak(float seconds) override;
  void CloseBreak() override;

  // Applies at once: a pending load completes or fails if the new settings say so. A break on
  // screen keeps the length it started with.
  void Configure(const AdsSettings& settings);
  const AdsSettings& settings() const { return settings_; }
  // Delivers `text` to the network event handler at the next Poll.
  void EmitNetworkEvent(const std::string& text);

 private:
  void UseSettings(const AdsSettings& settings);
  void ResolvePendingLoad();
  void EndBreak();

  ServiceChannel channel_;
  AdsSettings settings_;
  std::function<void(const std::string&)> networkHandler_;
  bool loadPending_ = false;
  bool loaded_ = false;

  struct Showing {
    bool on = false;
    double seconds = 0;
    double elapsed = 0;  // frame-clock seconds since the break began
    bool earned = false;
  } break_;
};

}  // namespace pp
