/*
 * Holds one replaceable logging operation and passes each event to it through CallInstalled.
 */
#include "state/app_event_seam.h"

#include <utility>

#include "state/seam_call.h"

namespace pp {

std::function<void(AppEvent)>& AppEventSeam::Installed() {
  // Created on first use, so Install works from another file's static initialiser in any order.
  static std::function<void(AppEvent)> op;
  return op;
}

std::function<void(AppEvent)> AppEventSeam::Install(std::function<void(AppEvent)> logAppEvent) {
  return std::exchange(Installed(), std::move(logAppEvent));
}

void AppEventSeam::Log(AppEvent event) {
  CallInstalled(Installed(), "app event seam", "LogAppEvent (the social folder's app events)",
                event);
}

}  // namespace pp
