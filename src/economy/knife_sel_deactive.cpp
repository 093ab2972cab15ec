/*
 * Deactivates rather than destroys, so the object and its state remain and can be switched on
 * again.
 */
#include "economy/knife_sel_deactive.h"

#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"

namespace pp {

PP_DEFINE_COMPONENT(KnifeSelDeactive)

void KnifeSelDeactive::Describe(ClassBuilder<KnifeSelDeactive>& c) {
  c.Op("Deact", &KnifeSelDeactive::Deact);
}

void KnifeSelDeactive::Deact() {
  gameObject()->SetActive(false);
}

}  // namespace pp
