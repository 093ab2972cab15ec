#pragma once
// Rewarded video ads: one shared rewarded-video object that loads a video for a request and an ad
// unit, shows it and reports through three events; consent settings for the mediated networks;
// and a channel on which a mediated network reports its own events as texts. Every event arrives
// on the main thread from Poll(). A video may be shown inside the game's own window as a break
// that the game draws from its state.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/service_event.h"

namespace pp {

// A default request carries no targeting and no extras.
struct AdRequest {
  std::vector<std::string> keywords;
  std::map<std::string, std::string> extras;
};

// A video shown inside the game's window. A service whose videos play in a window of their own
// never shows one.
struct VideoBreak {
  bool showing = false;
  float seconds = 0;      // length of its countdown
  float secondsLeft = 0;  // 0 once the countdown has ended and the reward is earned
};

class IRewardedVideoAd {
 public:
  virtual ~IRewardedVideoAd() = default;
  virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
  virtual bool IsLoaded() = 0;
  // Does nothing unless a video is loaded.
  virtual void Show() = 0;

  virtual VideoBreak Break() const { return {}; }
  // Moves the break on screen on by `seconds` of the frame clock, which runs while the game is
  // paused; the frame loop calls it once a frame.
  virtual void AdvanceBreak(float /*seconds*/) {}
  // The player closes the break on screen; before its countdown has ended nothing is paid.
  virtual void CloseBreak() {}

  ServiceEvent<double, std::string> OnAdRewarded{"OnAdRewarded"};  // amount, reward type
  ServiceEvent<> OnAdClosed{"OnAdClosed"};
  ServiceEvent<std::string> OnAdFailedToLoad{"OnAdFailedToLoad"};  // message
};

class IAdsService {
 public:
  virtual ~IAdsService() = default;
  // The one instance shared by the whole app.
  virtual IRewardedVideoAd& RewardedVideo() = 0;
  virtual AdRequest BuildDefaultRequest() = 0;
  // A consent setting handed to a mediated network, e.g. ("network3", "gdpr_consent", "true").
  virtual void SetNetworkConsent(std::string_view network, std::string_view key,
                                 std::string_view value) = 0;
  // The handler receives every event text of the mediated network; nullptr removes it.
  virtual void SetNetworkEventHandler(std::function<void(const std::string&)> handler) = 0;
  virtual void Poll() = 0;
};

}  // namespace pp
