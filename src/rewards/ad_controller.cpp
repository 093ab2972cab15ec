#include "rewards/ad_controller.h"

#include "platform/core/class_builder.h"

namespace pp {

PP_DEFINE_COMPONENT(AdController)

void AdController::Describe(ClassBuilder<AdController>& c) {
  c.Op("showRewardVideo", &AdController::showRewardVideo);
  c.Op("loadRewardVideo", &AdController::loadRewardVideo);
}

// Not wired to the ads service yet.
void AdController::showRewardVideo() {}
void AdController::loadRewardVideo() {}

}  // namespace pp
