/*
 * Removes the whole object that carries the component, not just the component, when CoinDes is
 * called.
 */
#include "economy/coin_destroy.h"

#include "platform/core/class_builder.h"
#include "platform/core/world.h"

namespace pp {

PP_DEFINE_COMPONENT(CoinDestroy)

void CoinDestroy::Describe(ClassBuilder<CoinDestroy>& c) {
  c.Op("CoinDes", &CoinDestroy::CoinDes);
}

void CoinDestroy::CoinDes() {
  world()->Destroy(gameObject());
}

}  // namespace pp
