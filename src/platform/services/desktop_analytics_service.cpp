/*
 * Turns analytics calls into channel records, with the status written as text.
 */
#include "platform/services/desktop_analytics_service.h"

namespace pp {

void DesktopAnalyticsService::Initialize() {
  channel_.Record("Initialize");
}

void DesktopAnalyticsService::ProgressionEvent(ProgressionStatus status,
                                               const std::string& progression,
                                               std::optional<int> score) {
  ServiceJson args = {{"status", status == ProgressionStatus::Start ? "start" : "complete"},
                      {"progression", progression}};
  // Without a score the key is left out, so a recorded 0 means that a score of zero was given.
  if (score) args["score"] = *score;
  channel_.Record("ProgressionEvent", args);
}

}  // namespace pp
