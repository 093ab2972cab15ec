/*
 * Shows a random unlocked cocktail and pays out coins one at a time. Start picks the first picture
 * and Deactive picks the following one before hiding the object, so the next showing opens with it
 * ready. Coins starts a repeating CoinInst, which keeps its progress in coincon and ends itself.
 */
#include "mixer/random_drink_sprite.h"

#include "platform/components/audio_source.h"
#include "platform/components/sprite_renderer.h"
#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/wiring_log.h"
#include "platform/core/world.h"
#include "platform/time/random.h"
#include "state/modules.h"

namespace pp {

namespace {
constexpr float kCoinInterval = 0.1f;
}  // namespace

PP_DEFINE_COMPONENT(RandomDrinkSprite)

void RandomDrinkSprite::Describe(ClassBuilder<RandomDrinkSprite>& c) {
  c.Field("coinCount", &RandomDrinkSprite::coinCount);
  c.Field("Coin", &RandomDrinkSprite::Coin);
  c.Field("containCoin", &RandomDrinkSprite::containCoin);
  c.Field("coinSound", &RandomDrinkSprite::coinSound).Required();
  c.Field("coincon", &RandomDrinkSprite::coincon);
  c.Op("Deactive", &RandomDrinkSprite::Deactive);
  c.Op("Coins", &RandomDrinkSprite::Coins);
  c.Op("CoinInst", &RandomDrinkSprite::CoinInst);
}

void RandomDrinkSprite::Start() {
  ShowRandomCocktail();
}

void RandomDrinkSprite::ShowRandomCocktail() {
  const auto& list = Modules::listCocktailNow;
  // With nothing to choose from, the picture stays as it was; this check also keeps the draw below
  // from indexing an empty list.
  if (list.empty()) {
    LogMissing(*this, "a cocktail unlocked at this level (Modules::listCocktailNow is empty)");
    return;
  }
  auto* picture = GetComponent<SpriteRenderer>();
  if (!picture) {
    LogMissing(*this, "SpriteRenderer");
    return;
  }
  picture->sprite = list[Random::Range(0, static_cast<int>(list.size()))];
}

void RandomDrinkSprite::Deactive() {
  ShowRandomCocktail();
  gameObject()->SetActive(false);
}

void RandomDrinkSprite::Coins() {
  if (Required(*this, coinSound.get(), "coinSound (the payout's sound)")) coinSound->Play();
  InvokeRepeating("CoinInst", 0, kCoinInterval);
}

void RandomDrinkSprite::CoinInst() {
  // The call after the last coin ends the payout and resets the count for the next one. With
  // coinCount 3, calls at 0, 0.1 and 0.2 s spawn coins and the one at 0.3 s stops.
  if (coincon >= coinCount) {
    coincon = 0;
    CancelInvoke("CoinInst");
    return;
  }
  // Counted before the template check, so the repetition ends even when no coin can be spawned.
  ++coincon;
  if (Coin && containCoin)
    world()->Instantiate(*Coin, containCoin.get());
  else
    LogMissing(*this, "Coin and containCoin");
}

}  // namespace pp
