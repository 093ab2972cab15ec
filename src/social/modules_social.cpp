// The shared share-link operation and its callback.
#include "state/modules.h"

namespace pp {

// The share link is not built yet: a click shares nothing.
void Modules::ClickShareFB() {}
void Modules::RewardShareFB(const SocialResult& /*result*/) {}

}  // namespace pp
