/*
 * Lays out visible children in two passes: the first counts them to find the grid's extent, the
 * second gives them their cells, so both must skip the same children.
 */
#include "ranking/cell_grid.h"

#include <algorithm>
#include <vector>

#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"

namespace pp {

PP_DEFINE_COMPONENT(CellGrid)

void CellGrid::Describe(ClassBuilder<CellGrid>& c) {
  c.Field("columns", &CellGrid::columns);
  c.Field("cellSize", &CellGrid::cellSize);
  c.Op("Arrange", &CellGrid::Arrange);
}

void CellGrid::Arrange() {
  // Zero or negative columns count as one, which also keeps the divisions below valid.
  const int cols = std::max(1, columns);
  int shown = 0;
  for (Transform* c : gameObject()->transform().children())
    if (c->gameObject()->activeSelf() && !c->gameObject()->isDestroyed()) ++shown;
  if (shown == 0) return;
  // Rounded up: 5 children in 4 columns take (5 + 3) / 4 = 2 rows.
  const int rows = (shown + cols - 1) / cols;
  const int usedCols = std::min(shown, cols);
  // Two children of width 1 sit at -0.5 and 0.5.
  const float left = -cellSize.x * static_cast<float>(usedCols - 1) / 2;
  const float top = cellSize.y * static_cast<float>(rows - 1) / 2;
  int i = 0;
  for (Transform* c : gameObject()->transform().children()) {
    if (!c->gameObject()->activeSelf() || c->gameObject()->isDestroyed()) continue;
    const int row = i / cols;
    c->localPosition.x = left + cellSize.x * static_cast<float>(i % cols);
    c->localPosition.y = top - cellSize.y * static_cast<float>(row);
    ++i;
  }
}

}  // namespace pp
