/*
 * Registers a tier list's first row and tells whether the list has rows, judged by that first row
 * alone; later copies are not examined.
 */
#include "ranking/board_list.h"

#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"

namespace pp {

PP_DEFINE_COMPONENT(BoardList)

void BoardList::Describe(ClassBuilder<BoardList>& c) {
  c.Field("firstRow", &BoardList::firstRow).Required();
}

bool BoardList::HasRows() const {
  const GameObject* row = firstRow ? firstRow->gameObject() : nullptr;
  return gameObject()->activeSelf() && !gameObject()->isDestroyed() && row && row->activeSelf() &&
         !row->isDestroyed();
}

}  // namespace pp
