#pragma once
// Its presence in the scene initialises the analytics service, once, when it is created.
#include "platform/core/component.h"

namespace pp {

class GAController : public Component {
  PP_COMPONENT(GAController)
 public:
  void Awake() override;
};

}  // namespace pp
