#pragma once
// The failed box's own parts, wired in the content: the video revive button (shown only while
// this launch has videos left), the coin revive button with its price label, and the give-up
// button the back key presses.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pp {

class Button;
class Text;

class FailedBox : public Component {
  PP_COMPONENT(FailedBox)
 public:
  Ref<GameObject> videoButton;
  Ref<GameObject> coinButton;
  Ref<Text> coinPrice;  // the coin button's label: "N COINS?"
  Ref<Button> giveUpButton;

  // Shows the box with the revives it offers now.
  void Open();
};

}  // namespace pp
