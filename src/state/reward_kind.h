#pragma once
// What the next rewarded video pays, as `Modules::typeReward` holds it: the button that offers
// a video sets it first, and the paid reward reads it.
namespace pp {

inline constexpr int kRewardRevive = 0;      // the failed box's video: play on where the level was
inline constexpr int kRewardCoins = 1;       // the coin video
inline constexpr int kRewardSpeedBoost = 2;  // the speed boost bar's video

}  // namespace pp
