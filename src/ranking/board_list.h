#pragma once
// A tier list of the leaderboard: its heading, then `firstRow` (the row template and first row),
// then the copies of it made for the further rows of an answer. A list shows while its first row
// does: a list without rows takes no room.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "ranking/board_row.h"

namespace pp {

class BoardList : public Component {
  PP_COMPONENT(BoardList)
 public:
  Ref<BoardRow> firstRow;

  bool HasRows() const;
};

}  // namespace pp
