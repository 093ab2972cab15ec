#pragma once
// Draws the video break that the ads service shows inside the game's window: a full-screen card
// that takes every tap, with the next knife to unlock, a countdown and, once the countdown has
// ended, a close button. It follows the service's break state every frame (the game behind is
// paused meanwhile, so the card moves on the unscaled clock).
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pp {

class Image;
class Text;
class IRewardedVideoAd;

class AdBreakCard : public Component {
  PP_COMPONENT(AdBreakCard)
 public:
  Ref<GameObject> card;         // the full-screen card, shown only during a break
  Ref<Image> picture;           // the knife it presents
  Ref<Text> caption;            // what the picture is
  Ref<Text> countdown;          // "REWARD IN 5" ... then the thanks
  Ref<Image> countdownBar;      // fill = countdown time left / its length
  Ref<GameObject> skipHint;     // shown during the countdown
  Ref<GameObject> closeButton;  // shown once the countdown has ended

  void Update() override;
  // The close button: ends the break.
  void Close();

 private:
  IRewardedVideoAd* Video();
  void Present();
  void ShowState(float secondsLeft, float seconds);

  int shownSeconds_ = -1;  // whole seconds the countdown label shows; -1 before a break
};

}  // namespace pp
