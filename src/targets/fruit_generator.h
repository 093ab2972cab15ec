#pragma once
// Pins the children of its object: every frame child i goes back to the local position Pos[i]
// (filled by StorePos).
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace pp {

class FruitGenerator : public Component {
  PP_COMPONENT(FruitGenerator)
 public:
  std::vector<Vec3> Pos;

  void Update() override;
};

}  // namespace pp
