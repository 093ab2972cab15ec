#pragma once
// The parts of one knife shop entry, wired in its template: the knife icon (an Image, with a
// RotateWeapon whose speed is 0 for a knife that stands still, and the not-enough sound) and the
// price tag (a Text). The entry is named by its knife number and sits in the shop's grid.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pp {

class ShopEntry : public Component {
  PP_COMPONENT(ShopEntry)
 public:
  Ref<GameObject> icon;
  Ref<GameObject> priceTag;
};

}  // namespace pp
