#pragma once
// Authoring aid for the shelf of container templates: every frame child i (from 1) stands 5
// units left of child i - 1 at height 1.8 and is named "FruitContainer" followed by i.
#include "platform/core/component.h"

namespace pp {

class ExecuteInEdit : public Component {
  PP_COMPONENT(ExecuteInEdit)
 public:
  void Update() override;
};

}  // namespace pp
