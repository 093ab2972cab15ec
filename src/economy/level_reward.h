#pragma once
// What a won level pays, on the level-complete box: when the box opens, `coinBase` + level ÷
// `levelsPerCoin` coins (whole division, the level just won) go to the saved balance at once,
// the box shows the amount and sends coins flying from it into the counter, and its stars
// tell how the level went: three with no revive, two with one, one with more.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pp {

class Image;
class Text;

class LevelReward : public Component {
  PP_COMPONENT(LevelReward)
 public:
  int coinBase = 5;
  int levelsPerCoin = 5;
  Ref<Text> amount;               // shows "+" and the coins paid
  std::vector<Ref<Image>> stars;  // in order; the first `earned` are lit
  Ref<GameObject> flyingCoin;     // template of a coin that flies to the counter and goes
  Ref<GameObject> coinTrail;      // where flying coins start
  int maxFlyingCoins = 5;         // coins shown flying, however many are paid
  float flyInterval = 0.12f;      // seconds between two flying coins

  void OnEnable() override;
  // Coins still on their way go with the box: none is left waiting under it, inactive.
  void OnDisable() override;
  // Sends one more coin flying; called by name, repeating, until all are out.
  void FlyCoin();

 private:
  int CoinsFor(int level) const;
  void Pay(int coins);
  void LightStars(int earned);

  int toFly_ = 0;
};

}  // namespace pp
