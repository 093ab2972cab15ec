#pragma once
// Switches its own object off when asked (the knife menu's closing animation calls it).
#include "platform/core/component.h"

namespace pp {

class KnifeSelDeactive : public Component {
  PP_COMPONENT(KnifeSelDeactive)
 public:
  void Deact();
};

}  // namespace pp
