/*
 * Describes Canvas to the component system; UiDrawOrder reads its sortingOrder.
 */
#include "platform/ui/canvas.h"

#include "platform/core/class_builder.h"

namespace pp {

PP_DEFINE_COMPONENT(Canvas)

void Canvas::Describe(ClassBuilder<Canvas>& c) {
  c.Field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace pp
