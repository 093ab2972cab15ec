/*
 * Each enabling schedules one delayed call that deactivates the object.
 */
#include "targets/auto_deactive.h"

#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

namespace pp {

PP_DEFINE_COMPONENT(AutoDeactive)

void AutoDeactive::Describe(ClassBuilder<AutoDeactive>& c) {
  c.Field("timeDeactive", &AutoDeactive::timeDeactive);
  c.Field("textShow", &AutoDeactive::textShow);
  // OnEnable passes this same string to Invoke, so the two must change together.
  c.Op("DeactiveMe", &AutoDeactive::DeactiveMe);
}

void AutoDeactive::OnEnable() {
  Invoke("DeactiveMe", timeDeactive);
}

void AutoDeactive::DeactiveMe() {
  gameObject()->SetActive(false);
}

}  // namespace pp
