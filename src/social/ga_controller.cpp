/*
 * Initialises analytics on Awake when the service exists and logs its absence otherwise; Describe
 * is empty because the component has no fields or operations to register.
 */
#include "social/ga_controller.h"

#include "platform/components/engine_services.h"
#include "platform/core/class_builder.h"
#include "platform/log/log.h"
#include "platform/services/services.h"

namespace pp {

PP_DEFINE_COMPONENT(GAController)

void GAController::Describe(ClassBuilder<GAController>& /*c*/) {}

void GAController::Awake() {
  Services* outside = EngineServices::Current().outside;
  if (outside && outside->analytics)
    outside->analytics->Initialize();
  else
    Log("GAController: no analytics service; progression events go nowhere");
}

}  // namespace pp
