/*
 * Exposes one named operation that deactivates its own object at once, without delay or condition.
 */
#include "targets/deactive_me.h"

#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"

namespace pp {

PP_DEFINE_COMPONENT(DeactiveMe)

void DeactiveMe::Describe(ClassBuilder<DeactiveMe>& c) {
  c.Op("DeactiveMeNow", &DeactiveMe::DeactiveMeNow);
}

void DeactiveMe::DeactiveMeNow() {
  gameObject()->SetActive(false);
}

}  // namespace pp
