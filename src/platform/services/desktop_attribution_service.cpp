#include "platform/services/desktop_attribution_service.h"

#include "platform/services/sha256.h"

namespace pp {

std::string DesktopAttributionService::ServiceDeviceId() {
  channel_.Record("ServiceDeviceId", {{"result", serviceDeviceId_}});
  return serviceDeviceId_;
}

void DesktopAttributionService::SetCustomerUserId(const std::string& id) {
  channel_.Record("SetCustomerUserId", {{"id", id}});
}

void DesktopAttributionService::SetDeveloperKey(const std::string& key) {
  channel_.Record("SetDeveloperKey", {{"key", SecretDigest(key)}});
}

void DesktopAttributionService::SetAppId(const std::string& appId) {
  channel_.Record("SetAppId", {{"appId", appId}});
}

void DesktopAttributionService::Init(const std::string& developerKey,
                                     const std::string& callbackObjectName) {
  channel_.Record("Init", {{"developerKey", SecretDigest(developerKey)},
                           {"callbackObject", callbackObjectName}});
}

void DesktopAttributionService::SendEvent(const std::string& name,
                                          const std::map<std::string, std::string>& values) {
  channel_.Record("SendEvent", {{"name", name}, {"values", values}});
}

}  // namespace pp
