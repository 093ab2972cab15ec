// The shared share-link operation and its callback.
#include "platform/components/engine_services.h"
#include "platform/log/log.h"
#include "platform/services/services.h"
#include "state/modules.h"

namespace pp {

void Modules::ClickShareFB() {
  Services* outside = EngineServices::Current().outside;
  if (!outside || !outside->social) {
    Log("ClickShareFB: no social service; nothing shared");
    return;
  }
  outside->social->ShareLink(linkStoreNow, "Pulp Parade",
                             "Shoot all the fruits and make fruits cocktails.", linkIconGame,
                             &RewardShareFB);
}

// Sharing pays nothing.
void Modules::RewardShareFB(const SocialResult& /*result*/) {}

}  // namespace pp
