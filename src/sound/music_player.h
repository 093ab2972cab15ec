#pragma once
// Loops the background music on the audio source of its own object (a source in the music
// group): the Christmas track from 22 to 27 December, the ordinary one on other days, checked
// again every few seconds so the music follows the backgrounds' choice of list.
#include "platform/components/asset_traits.h"
#include "platform/core/component.h"

namespace pp {

class MusicPlayer : public Component {
  PP_COMPONENT(MusicPlayer)
 public:
  AudioClipPtr track;
  AudioClipPtr trackChristmas;
  float checkEvery = 5;  // seconds between checks of the date

  void Start() override;
  void CheckTrack();

 private:
  // Plays today's track; unless `fromStart`, only when it is not the one already playing.
  void PlayTrack(bool fromStart);
};

}  // namespace pp
