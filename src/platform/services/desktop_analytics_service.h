#pragma once
// Analytics on desktop: every call is recorded in the service log and goes nowhere else.
#include <memory>

#include "platform/services/analytics_service.h"
#include "platform/services/service_channel.h"

namespace pp {

class DesktopAnalyticsService : public IAnalyticsService {
 public:
  explicit DesktopAnalyticsService(std::shared_ptr<ServiceLog> log)
      : channel_(std::move(log), "analytics") {}
  void Initialize() override;
  void ProgressionEvent(ProgressionStatus status, const std::string& progression,
                        std::optional<int> score) override;

 private:
  ServiceChannel channel_;
};

}  // namespace pp
