#pragma once
// What a coin revive of a lost level costs: the first since the player last reached a new level
// costs kFirstCoinRevive, and each further one kCoinReviveStep more, so paying on and on grows
// dearer while a new level starts the prices over.
#include "state/modules.h"

namespace pp {

inline constexpr int kFirstCoinRevive = 10;
inline constexpr int kCoinReviveStep = 10;

// The price of the next coin revive (`Modules::countTimeRebornCoin` revives paid so far).
inline int CoinRevivePrice() {
  return kFirstCoinRevive + kCoinReviveStep * Modules::countTimeRebornCoin;
}

}  // namespace pp
