/*
 * Passes the store link and picture held in the shared state to the social service, or logs and
 * returns when there is none, and makes the operation reachable by seam and by name.
 */
#include "social/share_link.h"

#include "platform/components/engine_services.h"
#include "platform/core/static_builder.h"
#include "platform/log/log.h"
#include "platform/services/services.h"
#include "state/modules.h"
#include "state/share_seam.h"

namespace pp {

void ShareLink::ClickShareFB() {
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
void ShareLink::RewardShareFB(const SocialResult& /*result*/) {}

namespace {
// The comma expression runs both registrations during static initialisation; the trailing true
// only gives the constant its value.
[[maybe_unused]] const bool pp_share_link_installed =
    (ShareSeam::Install(&ShareLink::ClickShareFB), Modules::AddOperations([](StaticBuilder& s) {
       s.Op("ClickShareFB", &ShareLink::ClickShareFB);
     }),
     true);
}  // namespace

}  // namespace pp
