#pragma once
// On the play screen's badge object: swaps in the current badge at the moment the badge
// animation (started by the "TriPlay" trigger) calls ChangeMyBadge, with its sound.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"

namespace pp {

class ChangeBadge : public Component {
  PP_COMPONENT(ChangeBadge)
 public:
  Ref<Image> picture;  // where the badge shows

  // Plays the audio source on this object and shows the badge at Modules::oldIndexBadge on
  // `picture`.
  void ChangeMyBadge();
};

}  // namespace pp
