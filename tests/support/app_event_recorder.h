#pragma once
// Records the app events the game logs in place of the social folder's logging, for as long as
// it lives; the events' way to the social service is tested with the social folder.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "state/app_event_seam.h"

namespace pp {

class AppEventRecorder {
 public:
  AppEventRecorder()
      : previous_(AppEventSeam::Install([this](AppEvent e) { events.push_back(e); })) {}
  ~AppEventRecorder() { AppEventSeam::Install(std::move(previous_)); }
  AppEventRecorder(const AppEventRecorder&) = delete;
  AppEventRecorder& operator=(const AppEventRecorder&) = delete;

  int Count(AppEvent event) const {
    return static_cast<int>(std::count(events.begin(), events.end(), event));
  }

  std::vector<AppEvent> events;

 private:
  std::function<void(AppEvent)> previous_;
};

}  // namespace pp
