#pragma once
// Facebook app events go through the controller on Modules::FBController, by the name of its
// logging operation ("LogGame_startEvent", "LogGame_endEvent", ...). While no controller object
// is published the event is skipped, as every caller must.
#include <string_view>

namespace pp {

void LogFacebookAppEvent(std::string_view operation);

}  // namespace pp
