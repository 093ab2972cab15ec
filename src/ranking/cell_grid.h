#pragma once
// Places the active children of its object in a grid: rows of `columns` cells of `cellSize`,
// left to right and top to bottom, the whole grid centred on the object. It runs every frame,
// so entries that code adds or hides take their place at once.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace pp {

class CellGrid : public Component {
  PP_COMPONENT(CellGrid)
 public:
  int columns = 4;
  Vec2 cellSize{1, 1};

  void Start() override { Arrange(); }
  void Update() override { Arrange(); }
  void Arrange();
};

}  // namespace pp
