#pragma once
// One of each outside service, and the desktop set with its controls.
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/services/ads_service.h"
#include "platform/services/analytics_service.h"
#include "platform/services/attribution_service.h"
#include "platform/services/desktop_ads_service.h"
#include "platform/services/desktop_gallery_picker.h"
#include "platform/services/desktop_push_service.h"
#include "platform/services/desktop_social_service.h"
#include "platform/services/gallery_picker.h"
#include "platform/services/push_service.h"
#include "platform/services/social_service.h"

namespace pp {

struct DesktopServicesSettings {
  AdsSettings ads{};
  SocialSettings social{};
  std::filesystem::path galleryImage{};  // empty: browsing the gallery is cancelled
  bool browseGalleryFolders = false;     // list the pictures folder in an on-screen browser
  std::string attributionDeviceId{};     // empty: the one kept in the data folder
  std::filesystem::path serviceLog{};    // empty: services.jsonl in the data folder
  // Another gallery picker (the browser's file chooser) recording into the same log; empty: the
  // desktop one above.
  std::function<std::unique_ptr<IGalleryPicker>(std::shared_ptr<ServiceLog>)> makeGallery{};
};

struct Services {
  std::unique_ptr<IAdsService> ads;
  std::unique_ptr<ISocialService> social;
  std::unique_ptr<IAnalyticsService> analytics;
  std::unique_ptr<IAttributionService> attribution;
  std::unique_ptr<IPushService> push;
  std::unique_ptr<IGalleryPicker> gallery;

  // The desktop implementations behind the fields above, for tests and the headless driver;
  // null when the services are not the desktop ones.
  struct DesktopControls {
    DesktopAdsService* ads = nullptr;
    DesktopSocialService* social = nullptr;
    DesktopPushService* push = nullptr;
    DesktopGalleryPicker* gallery = nullptr;
  } desktop;

  // Delivers the queued callbacks of every service; the loop calls it once a frame.
  void PollAll();
};

// Every service records its calls to `settings.serviceLog` (rotated at about 1 MiB, two old
// files kept), by default "services.jsonl" in `dataDir`, where the social network
// also keeps its user and photos and attribution its device id.
Services MakeDesktopServices(const std::filesystem::path& dataDir,
                             const DesktopServicesSettings& settings);

}  // namespace pp
