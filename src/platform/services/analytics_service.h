#pragma once
// Play analytics: progression events with a status, a progression name and an optional score.
#include <optional>
#include <string>

namespace pp {

enum class ProgressionStatus { Start, Complete };

class IAnalyticsService {
 public:
  virtual ~IAnalyticsService() = default;
  virtual void Initialize() = 0;
  virtual void ProgressionEvent(ProgressionStatus status, const std::string& progression,
                                std::optional<int> score = std::nullopt) = 0;
};

}  // namespace pp
