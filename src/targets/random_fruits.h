#pragma once
// On each slot of a fruit container: when the slot starts, spawns one fruit (counted in
// Modules::TotalFruit) or, for a slot that may hold one, a bomb in one case in five. Only kinds
// unlocked at the saved level are drawn. The wheel and the toss container reach what a slot
// holds through `content`.
#include "platform/core/component.h"
#include "platform/core/engine_system.h"
#include "platform/core/ref.h"

namespace pp {

class RandomFruits : public Component {
  PP_COMPONENT(RandomFruits)
 public:
  int indexFruits = -1;  // preset kind, or -1 to draw one
  bool haveBoom = false;
  // The fruit or bomb this slot spawned, as its child; empty before it starts, when there was
  // nothing to spawn, and once that is destroyed. A copied slot spawns its own.
  Fresh<Ref<GameObject>> content;

  void Start() override;
  void CreateFruits();
  void CreateBooms();
};

}  // namespace pp
