#pragma once
// The drink display (the object named "Drink") shown after each filled mixer: it shows a random
// cocktail of the current list, and its show animation calls `Coins` (the payout: `coinCount`
// coins at 0.1 s intervals, each flying to the coin counter) and `Deactive` (a new picture for
// the next showing, then hidden).
#include "platform/components/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pp {

class RandomDrinkSprite : public Component {
  PP_COMPONENT(RandomDrinkSprite)
 public:
  int coinCount = 3;
  Ref<GameObject> Coin;  // template, tagged "Coin"
  Ref<GameObject> containCoin;
  Ref<AudioSource> coinSound;  // played as the payout starts
  int coincon = 0;             // coins spawned so far in this payout

  void Start() override;
  void Deactive();
  void Coins();
  void CoinInst();

 private:
  void ShowRandomCocktail();
};

}  // namespace pp
