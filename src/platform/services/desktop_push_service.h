#pragma once
// Push messaging on desktop: nothing arrives unless a test or the driver emits it.
#include <memory>

#include "platform/services/push_service.h"
#include "platform/services/service_channel.h"

namespace pp {

class DesktopPushService : public IPushService {
 public:
  explicit DesktopPushService(std::shared_ptr<ServiceLog> log);
  void Poll() override { channel_.Poll(); }

  // Delivered at the next Poll; the record holds the token only as a digest.
  void EmitToken(const std::string& sender, const std::string& token);
  void EmitMessage(const std::string& sender, const PushMessage& message);

 private:
  ServiceChannel channel_;
};

}  // namespace pp
