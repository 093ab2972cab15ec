#pragma once
// Attribution on desktop: calls are recorded, the developer key only as a digest.
#include <memory>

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

}  // namespace pp
