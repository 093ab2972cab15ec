#pragma once
// On a toss container: from `timeStart` seconds after it starts, every `timeCheck` seconds,
// releases one random slot that still holds an uncut fruit or an unstruck bomb by activating it
// and enabling its toss animation. The chain ends once every slot is spent.
#include <vector>

#include "platform/core/component.h"

namespace pp {

class TossController : public Component {
  PP_COMPONENT(TossController)
 public:
  float timeStart = 1;
  float timeCheck = 1;
  std::vector<int> indexCanToss;  // child indices of the slots not yet spent

  void Start() override;
  void TossFruits();
};

}  // namespace pp
