#pragma once
// Destroys its own object when asked (a coin's flight animation calls it at its end).
#include "platform/core/component.h"

namespace pp {

class CoinDestroy : public Component {
  PP_COMPONENT(CoinDestroy)
 public:
  void CoinDes();
};

}  // namespace pp
