#pragma once
// Switches its object off `timeDeactive` seconds after each time it is switched on; `textShow`
// is the label others write before showing it.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pp {

class Text;

class AutoDeactive : public Component {
  PP_COMPONENT(AutoDeactive)
 public:
  float timeDeactive = 0.3f;
  Ref<Text> textShow;

  void OnEnable() override;
  void DeactiveMe();
};

}  // namespace pp
