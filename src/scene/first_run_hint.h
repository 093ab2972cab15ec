#pragma once
// The first-run hint over the play screen: what to tap, what to hit, what to avoid and what
// fills the level bar. It shows from the first start until the player has cut `cutsToLearn`
// fruits or closes it, then never again (the saved key "HintDone"). Its panel is up only while a
// level is in play, so it never covers the title's buttons; it takes no taps but its close
// button's, so play and the level timer go on beneath it.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pp {

class FirstRunHint : public Component {
  PP_COMPONENT(FirstRunHint)
 public:
  int cutsToLearn = 3;
  int cuts = 0;           // fruits cut while it was up
  Ref<GameObject> panel;  // what the player sees

  // Hides the hint at once when it has been done before.
  void Awake() override;
  // Shows the panel while a level is in play.
  void Update() override;

  // A fruit was cut (the fruit's side of a cut calls it).
  void FruitCut();
  // The close button.
  void Dismiss();

 private:
  void Finish();
};

}  // namespace pp
