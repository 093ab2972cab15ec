#pragma once
// A tappable control whose click runs a list of handlers bound in content.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/click_binding.h"

namespace pp {

class Button : public Component {
  PP_COMPONENT(Button)
 public:
  // The hit area, world units before scaling, centred on the object. Zero leaves the hit area
  // to the raycast-target images on this object and below it.
  Vec2 size;
  bool interactable = true;
  std::vector<ClickBinding> onClick;

  // Runs every handler in order, whatever the button's state. A handler that fails is logged
  // and skipped; the others still run, even when one deactivates or destroys this button.
  void Click();
  bool Contains(Vec2 world) const;
};

}  // namespace pp
