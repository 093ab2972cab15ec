#pragma once
// When it starts, stores every child's local position, in child order, into the Pos of the
// FruitGenerator on the same object, which then keeps the children there.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pp {

class FruitGenerator;

class StorePos : public Component {
  PP_COMPONENT(StorePos)
 public:
  Ref<FruitGenerator> fg;

  void Start() override;
};

}  // namespace pp
