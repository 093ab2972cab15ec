#pragma once
// The control that opens the coin panel (the box offering coins for a video).
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pp {

class CoinShopClick : public Component {
  PP_COMPONENT(CoinShopClick)
 public:
  Ref<GameObject> shopCoinBox;

  void ButShopCoinClick();
};

}  // namespace pp
