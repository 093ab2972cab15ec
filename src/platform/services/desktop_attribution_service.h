#pragma once
// Attribution on desktop: calls are recorded, the developer key only as a digest.
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/services/attribution_service.h"
#include "platform/services/service_channel.h"

namespace pp {

class DesktopAttributionService : public IAttributionService {
 public:
  DesktopAttributionService(std::shared_ptr<ServiceLog> log, std::string serviceDeviceId)
      : channel_(std::move(log), "attribution"), serviceDeviceId_(std::move(serviceDeviceId)) {}

  std::string ServiceDeviceId() override;
  void SetCustomerUserId(const std::string& id) override;
  void SetDeveloperKey(const std::string& key) override;
  void SetAppId(const std::string& appId) override;
  void Init(const std::string& developerKey, const std::string& callbackObjectName) override;
  void SendEvent(const std::string& name,
                 const std::map<std::string, std::string>& values) override;

 private:
  ServiceChannel channel_;
  std::string serviceDeviceId_;
};

// The service's own device id for a data folder, in the service's form: 13 digits (the
// creation time in milliseconds), a hyphen and 19 random digits. Made once and kept in the
// file "attribution_id"; a missing or damaged file (logged) gets a new id, and one that cannot
// be written still serves this run.
std::string LoadOrCreateAttributionId(const std::filesystem::path& dataDir);
bool IsValidAttributionId(std::string_view id);

}  // namespace pp
