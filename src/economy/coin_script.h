#pragma once
// The coin counter: shows the saved balance ("Coins") in `countText` and credits one
// coin for every "Coin"-tagged object that enters its trigger area. The balance has no copy in
// memory: every change is a read-modify-write of the saved key, followed by `cointest`.
// The knife a new balance can buy is offered only between levels (on the level-complete box or
// the title), never over a level in play, and each knife once a run.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pp {

class Image;
class Text;

class CoinScript : public Component {
  PP_COMPONENT(CoinScript)
 public:
  Ref<GameObject> CoinSound;     // spawned at the counter once per pickup, gone after 1 s
  Ref<GameObject> containKnife;  // the knife shop's grid, for the affordable-knife hint
  Ref<Text> countText;           // the balance as the counter shows it
  Ref<GameObject> boxBuyKnife;   // the box the hint opens
  Ref<Image> offeredPicture;     // the buy box's picture of the offered knife
  Ref<Text> offeredPrice;        // the buy box's price
  bool checkBuyKnife = false;    // each pickup runs the hint

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;

  // Writes the saved balance in decimal (a minus sign when negative) into the label.
  void cointest();
  // The balance grew: the hint runs at the next moment between levels (now, if it is one).
  void KnifeOfferDue();

  // The counter of the scene (the one instance), or nullptr.
  static CoinScript* Find();

 private:
  bool BetweenLevels() const;

  bool offerDue_ = false;
  std::vector<std::string> offered_;  // knives the buy box has offered in this run
};

}  // namespace pp
