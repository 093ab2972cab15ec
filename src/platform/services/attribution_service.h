#pragma once
// Install attribution: the service's own device id, the app's identity and custom events.
#include <map>
#include <string>

namespace pp {

class IAttributionService {
 public:
  virtual ~IAttributionService() = default;
  virtual std::string ServiceDeviceId() = 0;
  virtual void SetCustomerUserId(const std::string& id) = 0;
  // The developer key is a secret: implementations never write it readable.
  virtual void SetDeveloperKey(const std::string& key) = 0;
  virtual void SetAppId(const std::string& appId) = 0;
  virtual void Init(const std::string& developerKey, const std::string& callbackObjectName) = 0;
  virtual void SendEvent(const std::string& name,
                         const std::map<std::string, std::string>& values) = 0;
};

}  // namespace pp
