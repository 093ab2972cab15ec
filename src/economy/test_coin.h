#pragma once
// A testing aid for content: when its object is created, a positive `firstCoin` replaces the
// saved balance.
#include "platform/core/component.h"

namespace pp {

class TestCoin : public Component {
  PP_COMPONENT(TestCoin)
 public:
  int firstCoin = 0;

  void Awake() override;
};

}  // namespace pp
