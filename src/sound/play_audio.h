#pragma once
// Plays the audio source of another scene object from the start of its clip; bound to buttons
// and animation events.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pp {

class PlayAudio : public Component {
  PP_COMPONENT(PlayAudio)
 public:
  Ref<GameObject> myAudio;  // carries the audio source

  void CallPlayAudio();
};

}  // namespace pp
