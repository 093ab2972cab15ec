/*
 * Searches the components of the published controller in order for the named operation, calls the
 * first match with an empty argument list and drops its result; an operation found nowhere is only
 * logged.
 */
#include "state/facebook_events.h"

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/type_info.h"
#include "platform/log/log.h"
#include "state/modules.h"

namespace pp {

void LogFacebookAppEvent(std::string_view operation) {
  GameObject* controller = Modules::FBController.get();
  if (!controller) return;
  for (const auto& component : controller->components()) {
    if (const OpInfo* op = component->type().FindOp(operation)) {
      Json ignored;
      op->call(*component, Json::array(), LoadContext{}, ignored);
      return;
    }
  }
  Log("Facebook controller has no operation " + std::string(operation));
}

}  // namespace pp
