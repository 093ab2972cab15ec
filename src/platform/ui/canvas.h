#pragma once
// Groups the UI graphics below it into one draw layer above the world's sprites.
#include "platform/core/component.h"

namespace pp {

class Canvas : public Component {
  PP_COMPONENT(Canvas)
 public:
  // Layers with a higher order draw on top; within a layer, scene order (later siblings on top).
  int sortingOrder = 0;
};

}  // namespace pp
