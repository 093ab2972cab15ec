#pragma once
// On each slot of a fruit container: when the slot starts, spawns one fruit (counted in
// Modules::TotalFruit) or, for a slot that may hold one, a bomb in one case in five. Only kinds
// unlocked at the saved level are drawn.
#include "platform/core/component.h"

namespace pp {

class RandomFruits : public Component {
  PP_COMPONENT(RandomFruits)
 public:
  int indexFruits = -1;  // preset kind, or -1 to draw one
  bool haveBoom = false;

  void Start() override;
  void CreateFruits();
  void CreateBooms();
};

}  // namespace pp
