#pragma once
// A tappable control whose click runs a list of handlers bound in content.
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/click_binding.h"

namespace pp {

class World;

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
  // Whether one of its handlers runs operation `op` of component type `type`.
  bool Runs(std::string_view type, std::string_view op) const;

  // While enabled on an active object it is one of the UI's tap targets.
  void OnEnable() override;
  void OnDisable() override;
};

// The active, interactable buttons of `world` whose click runs `type`.`op`, in scene order.
std::vector<Button*> ButtonsRunning(const World& world, std::string_view type, std::string_view op);
// The same into `out` (cleared first), which keeps its capacity: no allocation once it is big
// enough.
void ButtonsRunning(const World& world, std::string_view type, std::string_view op,
                    std::vector<Button*>& out);

}  // namespace pp
