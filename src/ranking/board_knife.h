#pragma once
// A knife icon of the leaderboard's list (`LeadBoard.containWeapon`), named by its knife number:
// `icon` shows the knife on the rows of players holding it.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"

namespace pp {

class BoardKnife : public Component {
  PP_COMPONENT(BoardKnife)
 public:
  Ref<Image> icon;
};

}  // namespace pp
