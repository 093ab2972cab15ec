#pragma once
// The lives row: its children are the life icons (animator states "BGLifeIdle" and
// "BGLifePlay"). The scene holds one icon; `maxLife` - 1 copies are made when the row starts.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace pp {

class LifeController : public Component {
  PP_COMPONENT(LifeController)
 public:
  int maxLife = 2;
  // Local offset of each copied icon from the one before it (the row has no layout of its own).
  Vec3 iconOffset;

  void Start() override;
  // Uses up to `numReduct` of the lives left; nothing for 0 or less.
  void ReductLife(int numReduct);
  // True when every icon is used up.
  bool CheckGameOver();
  // Every life available again.
  void ResetLife();

 private:
  void PlayOn(int icon, const char* state);

  int indexNow = 0;  // lives used; also the next icon to use
};

}  // namespace pp
