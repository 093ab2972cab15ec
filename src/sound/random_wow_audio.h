#pragma once
// Plays a random cheer clip on the audio source of its own object.
#include <vector>

#include "platform/components/asset_traits.h"
#include "platform/core/component.h"

namespace pp {

class RandomWowAudio : public Component {
  PP_COMPONENT(RandomWowAudio)
 public:
  std::vector<AudioClipPtr> listAudioWow;

  void CallPlay();
};

}  // namespace pp
