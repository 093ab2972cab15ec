#pragma once
// Keeps an audio source quiet while the sprite of its own object is off screen: disabled when
// the sprite leaves the camera's view, enabled again when it comes back.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pp {

class AudioSource;
class SpriteRenderer;

class CheckAudioInCam : public Component {
  PP_COMPONENT(CheckAudioInCam)
 public:
  Ref<AudioSource> myAudio;  // may be absent: then nothing is done
  Ref<SpriteRenderer> myRenderer;

  void Start() override;
  void Update() override;
};

}  // namespace pp
