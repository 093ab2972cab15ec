#pragma once
// The play screen's own-rank widget: rank, name, badge and avatar of this player.
#include "platform/core/component.h"

namespace pp {

class MineRankController : public Component {
  PP_COMPONENT(MineRankController)
 public:
  // Asks the server for this player's rank again; the avatar is refreshed only with `reloadIcon`.
  void CallReload(bool reloadIcon);
};

}  // namespace pp
