#pragma once
// One row of an unlock table: the fruit or bomb kind `index` may be drawn from `level` on, and
// `boxShow` (may be empty) announces it when that level is reached.
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace pp {

struct IndexLevelFruits {
  int index = 0;
  int level = 0;
  Ref<GameObject> boxShow;

  IndexLevelFruits() = default;
  IndexLevelFruits(int indexInput, int levelInput, GameObject* boxShowInput)
      : index(indexInput), level(levelInput), boxShow(boxShowInput) {}

  template <class B>
  static void Describe(B& b) {
    b.Field("index", &IndexLevelFruits::index);
    b.Field("level", &IndexLevelFruits::level);
    b.Field("boxShow", &IndexLevelFruits::boxShow);
  }
};

}  // namespace pp
