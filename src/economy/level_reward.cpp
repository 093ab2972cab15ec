/*
 * Pays for a won level whenever its object is enabled: OnEnable works out the coins, Pay saves
 * them and informs the counter, LightStars colours the stars, and a repeating FlyCoin spawns the
 * flying coins. The balance is settled before the first coin leaves, so the flight is display only
 * and OnDisable can cut it short. Each enabling pays, so the object must be switched on just once
 * per win.
 */
#include "economy/level_reward.h"

#include <algorithm>
#include <string>

#include "economy/coin_script.h"
#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/wiring_log.h"
#include "platform/core/world.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "state/modules.h"
#include "state/saved_keys.h"

namespace pp {

namespace {
constexpr Color kStarLit{1, 1, 1, 1};
constexpr Color kStarUnlit{0.25f, 0.2f, 0.35f, 0.6f};
constexpr float kFirstFlight = 0.25f;  // the box shows itself before the coins leave

int StarsFor(int revives) {
  return revives <= 0 ? 3 : revives == 1 ? 2 : 1;
}

}  // namespace

PP_DEFINE_COMPONENT(LevelReward)

void LevelReward::Describe(ClassBuilder<LevelReward>& c) {
  c.Field("coinBase", &LevelReward::coinBase);
  c.Field("levelsPerCoin", &LevelReward::levelsPerCoin);
  c.Field("amount", &LevelReward::amount);
  c.Field("stars", &LevelReward::stars);
  c.Field("flyingCoin", &LevelReward::flyingCoin);
  c.Field("coinTrail", &LevelReward::coinTrail);
  c.Field("maxFlyingCoins", &LevelReward::maxFlyingCoins);
  c.Field("flyInterval", &LevelReward::flyInterval);
  c.Op("FlyCoin", &LevelReward::FlyCoin);
}

int LevelReward::CoinsFor(int level) const {
  // With both fields at 5, level 4 pays 5 coins and level 12 pays 5 + 12 / 5 = 7. A levelsPerCoin
  // of 0 or less pays the base alone, which also avoids a division by zero.
  return coinBase + (levelsPerCoin > 0 ? std::max(level, 0) / levelsPerCoin : 0);
}

void LevelReward::OnEnable() {
  const int coins = CoinsFor(PlayerPrefs::GetInt(SavedKeys::kLevCount, 0));
  Pay(coins);
  LightStars(StarsFor(Modules::countReviveLevel));
  // Ends a series that is still repeating, so that two of them never draw on toFly_ together.
  CancelInvoke("FlyCoin");
  // A payment of 7 with a maximum of 5 sends 5 coins.
  toFly_ = std::min(coins, maxFlyingCoins);
  if (toFly_ > 0) InvokeRepeating("FlyCoin", kFirstFlight, flyInterval);
}

void LevelReward::OnDisable() {
  CancelInvoke("FlyCoin");
  toFly_ = 0;
  if (!coinTrail) return;
  for (Transform* coin : coinTrail->transform().children()) world()->Destroy(coin->gameObject());
}

// Paid in full as the box opens: a player who leaves at once loses none of it.
void LevelReward::Pay(int coins) {
  // Saved before the counter is told, because it reads the key; if no counter is found, the coins
  // are still paid.
  PlayerPrefs::SetInt(SavedKeys::kCoins, PlayerPrefs::GetInt(SavedKeys::kCoins, 0) + coins);
  if (CoinScript* counter = Required(*this, CoinScript::Find(), "the scene's coin counter")) {
    counter->cointest();
    counter->KnifeOfferDue();
  }
  if (Required(*this, amount.get(), "amount"))
    amount->SetText(std::string("+").append(std::to_string(coins)));
}

void LevelReward::LightStars(int earned) {
  for (size_t i = 0; i < stars.size(); ++i)
    if (Required(*this, stars[i].get(), "a star"))
      stars[i]->SetColor(static_cast<int>(i) < earned ? kStarLit : kStarUnlit);
}

void LevelReward::FlyCoin() {
  // The call after the last coin finds toFly_ at 0 and ends the repeat. Setting it to 0 when a
  // part is missing keeps that from being logged for every coin.
  if (toFly_ <= 0 || !flyingCoin || !coinTrail) {
    if (toFly_ > 0) LogMissing(*this, "flyingCoin and coinTrail");
    toFly_ = 0;
    CancelInvoke("FlyCoin");
    return;
  }
  --toFly_;
  // Spawned under coinTrail, which is where OnDisable finds the coins it has to remove.
  world()->Instantiate(*flyingCoin, coinTrail.get());
}

}  // namespace pp
