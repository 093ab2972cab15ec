/*
 * Exposes a knife entry's icon to the content as a required field.
 */
#include "ranking/board_knife.h"

#include "platform/core/class_builder.h"

namespace pp {

PP_DEFINE_COMPONENT(BoardKnife)

void BoardKnife::Describe(ClassBuilder<BoardKnife>& c) {
  c.Field("icon", &BoardKnife::icon).Required();
}

}  // namespace pp
