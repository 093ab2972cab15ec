#pragma once
// Plays a clip drawn from one of three lists on the audio source of its own object; bound to
// animation events and buttons.
#include <vector>

#include "platform/components/asset_traits.h"
#include "platform/core/component.h"

namespace pp {

class PlayListAudio : public Component {
  PP_COMPONENT(PlayListAudio)
 public:
  std::vector<AudioClipPtr> audioCreate;
  std::vector<AudioClipPtr> audioGoes;
  std::vector<AudioClipPtr> audioDone;

  void PlayAudioCreate();
  void PlayAudioGoes();
  void PlayAudioDone();

 private:
  void PlayFrom(const std::vector<AudioClipPtr>& list, const char* name);
};

}  // namespace pp
