#pragma once
// On every cut piece: 0.2 s after it starts, the piece becomes a solid body on layer 8 without
// drag, so it falls through the funnel into the mixer.
#include "platform/core/component.h"

namespace pp {

class FruitCutted : public Component {
  PP_COMPONENT(FruitCutted)
 public:
  void Start() override;
  void MoveToMixer();
};

}  // namespace pp
