#pragma once
// On the play screen's badge object: swaps in the current badge at the moment the badge
// animation (started by the "TriPlay" trigger) calls ChangeMyBadge, with its sound.
#include "platform/core/component.h"

namespace pp {

class ChangeBadge : public Component {
  PP_COMPONENT(ChangeBadge)
 public:
  // Plays the audio source on this object and shows the badge at Modules::oldIndexBadge on the
  // picture of child 0.
  void ChangeMyBadge();
};

}  // namespace pp
