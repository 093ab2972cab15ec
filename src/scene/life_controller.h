#pragma once
// The lives row: `icon` is the one life icon the scene holds (animator states "BGLifeIdle" and
// "BGLifePlay"); `maxLife` - 1 copies of it are made beside it when the row starts, and lives are
// used up from the first icon on.
#include <vector>

#include "platform/components/animator.h"
#include "platform/core/component.h"
#include "platform/core/engine_system.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace pp {

class LifeController : public Component {
  PP_COMPONENT(LifeController)
 public:
  int maxLife = 2;
  // Local offset of each copied icon from the one before it (the row has no layout of its own).
  Vec3 iconOffset;
  Ref<Animator> icon;

  void Start() override;
  // Uses up to `numReduct` of the lives left; nothing for 0 or less.
  void ReductLife(int numReduct);
  // True when every icon is used up.
  bool CheckGameOver();
  // Every life available again.
  void ResetLife();

 private:
  int indexNow = 0;  // lives used; also the next icon to use
  // `icon` and its copies, in the order lives are used; a copied row builds its own.
  Fresh<std::vector<Ref<Animator>>> icons_;
};

}  // namespace pp
