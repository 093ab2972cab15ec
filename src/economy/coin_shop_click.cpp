/*
 * Opens the coin panel by switching its object on and never off, so closing belongs to other code;
 * an unset panel is logged and the click does nothing.
 */
#include "economy/coin_shop_click.h"

#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/wiring_log.h"

namespace pp {

PP_DEFINE_COMPONENT(CoinShopClick)

void CoinShopClick::Describe(ClassBuilder<CoinShopClick>& c) {
  c.Field("shopCoinBox", &CoinShopClick::shopCoinBox);
  c.Op("ButShopCoinClick", &CoinShopClick::ButShopCoinClick);
}

void CoinShopClick::ButShopCoinClick() {
  if (shopCoinBox)
    shopCoinBox->SetActive(true);
  else
    LogMissing(*this, "shopCoinBox");
}

}  // namespace pp
