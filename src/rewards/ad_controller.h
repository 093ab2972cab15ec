#pragma once
// The rewarded-video front of the game: one per process, kept across scene changes. It sets the
// networks' consent, loads a video on start, shows it on request and pays through the shared
// reward operation when the network approves the reward.
#include "platform/core/component.h"

namespace pp {

class AdController : public Component {
  PP_COMPONENT(AdController)
 public:
  void showRewardVideo();
  void loadRewardVideo();
};

}  // namespace pp
