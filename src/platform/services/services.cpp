/*
 * Builds the desktop set of outside services and delivers their queued callbacks.
 * MakeDesktopServices gives every service one shared log, keeps raw pointers to the desktop
 * classes in `desktop`, and moves ownership into the interface fields. PollAll then polls ads,
 * social, push and gallery in that order, passing over those that are null.
 */
#include "platform/services/services.h"

#include "platform/services/desktop_analytics_service.h"
#include "platform/services/desktop_attribution_service.h"

namespace pp {

void Services::PollAll() {
  if (ads) ads->Poll();
  if (social) social->Poll();
  if (push) push->Poll();
  if (gallery) gallery->Poll();
}

Services MakeDesktopServices(const std::filesystem::path& dataDir,
                             const DesktopServicesSettings& settings) {
  auto log = std::make_shared<ServiceLog>(settings.serviceLog.empty() ? dataDir / "services.jsonl"
                                                                      : settings.serviceLog);
  Services services;
  auto ads = std::make_unique<DesktopAdsService>(log, settings.ads);
  auto social = std::make_unique<DesktopSocialService>(log, settings.social, dataDir);
  auto push = std::make_unique<DesktopPushService>(log);
  // Taken before the moves below: moving a unique_ptr leaves the object where it is, so these
  // pointers stay valid while the fields own it. The gallery one stays null when makeGallery
  // supplies the picker.
  services.desktop = {ads.get(), social.get(), push.get(), nullptr};
  if (settings.makeGallery) {
    services.gallery = settings.makeGallery(log);
  } else {
    auto gallery = std::make_unique<DesktopGalleryPicker>(log, settings.galleryImage,
                                                          settings.browseGalleryFolders);
    services.desktop.gallery = gallery.get();
    services.gallery = std::move(gallery);
  }
  services.ads = std::move(ads);
  services.social = std::move(social);
  services.push = std::move(push);
  services.analytics = std::make_unique<DesktopAnalyticsService>(log);
  services.attribution = std::make_unique<DesktopAttributionService>(
      log, settings.attributionDeviceId.empty() ? LoadOrCreateAttributionId(dataDir)
                                                : settings.attributionDeviceId);
  return services;
}

}  // namespace pp
