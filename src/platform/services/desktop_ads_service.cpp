#include "platform/services/desktop_ads_service.h"

namespace pp {

DesktopAdsService::DesktopAdsService(std::shared_ptr<ServiceLog> log, AdsSettings settings)
    : channel_(std::move(log), "ads"), settings_(std::move(settings)) {
  channel_.Watch(OnAdRewarded);
  channel_.Watch(OnAdClosed);
  channel_.Watch(OnAdFailedToLoad);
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
  if (!loaded_) return;
  loaded_ = false;
  if (settings_.payReward) {
    double amount = settings_.rewardAmount;
    std::string type = settings_.rewardType;
    channel_.Deliver(OnAdRewarded.name(), {{"amount", amount}, {"type", type}},
                     [this, amount, type] { OnAdRewarded.Raise(amount, type); });
  }
  channel_.Deliver(OnAdClosed.name(), {}, [this] { OnAdClosed.Raise(); });
}

void DesktopAdsService::Configure(const AdsSettings& settings) {
  settings_ = settings;
  channel_.Record("Configure", {{"videoReady", settings.videoReady},
                                {"loadFails", settings.loadFails},
                                {"payReward", settings.payReward}});
  ResolvePendingLoad();
}

void DesktopAdsService::EmitNetworkEvent(const std::string& text) {
  channel_.Deliver("NetworkEvent", {{"text", text}}, [this, text] {
    if (networkHandler_) networkHandler_(text);
  });
}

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
