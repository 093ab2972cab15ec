#include "ranking/board_row.h"

#include "platform/core/class_builder.h"

namespace pp {

PP_DEFINE_COMPONENT(BoardRow)

void BoardRow::Describe(ClassBuilder<BoardRow>& c) {
  c.Field("background", &BoardRow::background).Required();
  c.Field("picture", &BoardRow::picture).Required();
  c.Field("firstPlace", &BoardRow::firstPlace).Required();
  c.Field("ordinary", &BoardRow::ordinary).Required();
  c.Field("rank", &BoardRow::rank).Required();
  c.Field("playerName", &BoardRow::playerName).Required();
  c.Field("score", &BoardRow::score).Required();
  c.Field("badge", &BoardRow::badge).Required();
  c.Field("weapon", &BoardRow::weapon).Required();
}

}  // namespace pp
