/*
 * Rewrites the children's local positions from a stored list every frame.
 */
#include "targets/fruit_generator.h"

#include <algorithm>

#include "platform/core/class_builder.h"
#include "platform/core/transform.h"

namespace pp {

PP_DEFINE_COMPONENT(FruitGenerator)

void FruitGenerator::Describe(ClassBuilder<FruitGenerator>& c) {
  c.Field("Pos", &FruitGenerator::Pos);
}

void FruitGenerator::Update() {
  Transform& t = *transform();
  // The shorter count wins: with 3 positions and 5 children, the last two stay free.
  const int n = std::min(static_cast<int>(Pos.size()), t.childCount());
  for (int i = 0; i < n; ++i) t.GetChild(i)->localPosition = Pos[i];
}

}  // namespace pp
