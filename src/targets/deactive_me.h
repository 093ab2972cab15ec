#pragma once
// Lets an animation event or a button switch its object off.
#include "platform/core/component.h"

namespace pp {

class DeactiveMe : public Component {
  PP_COMPONENT(DeactiveMe)
 public:
  void DeactiveMeNow();
};

}  // namespace pp
