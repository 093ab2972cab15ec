#pragma once
// A row of a leaderboard tier list, naming its parts: the row background (its frame goes by the
// row's place), the player's picture, the first-place and the ordinary decorations, the shared
// rank, the name, the level, the badge and the icon of the knife the player holds.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace pp {

class BoardRow : public Component {
  PP_COMPONENT(BoardRow)
 public:
  Ref<Image> background;
  Ref<Image> picture;
  Ref<GameObject> firstPlace;
  Ref<GameObject> ordinary;
  Ref<Text> rank;
  Ref<Text> playerName;
  Ref<Text> score;
  Ref<Image> badge;
  Ref<Image> weapon;

  // Logs (once each) the parts the content left unset; the rows fill the parts that are set.
  void LogMissingParts() const;
};

}  // namespace pp
