#pragma once
// The first-run hint over the play screen: what to tap, what to hit, what to avoid and what
// fills the level bar. It shows from the first start until the player has cut `cutsToLearn`
// fruits or closes it, then never again (the saved key "HintDone"). It takes no taps but its
// close button's, so play and the level timer go on beneath it.
#include "platform/core/component.h"

namespace pp {

class FirstRunHint : public Component {
  PP_COMPONENT(FirstRunHint)
 public:
  int cutsToLearn = 3;
  int cuts = 0;  // fruits cut while it was up

  // Hides the hint at once when it has been done before.
  void Awake() override;

  // A fruit was cut (the fruit's side of a cut calls it).
  void FruitCut();
  // The close button.
  void Dismiss();

 private:
  void Finish();
};

}  // namespace pp
