// The shared reward operations: paying a rewarded video, the revive, the loading box after a
// level end and the speed boost offer.
#include "state/modules.h"

namespace pp {

// Not built yet: nothing is paid, revived or offered.
void Modules::CheckShowXSpeed() {}
void Modules::CheckShowInterAd() {}
void Modules::RebornMe() {}
void Modules::RewardVideo() {}

}  // namespace pp
