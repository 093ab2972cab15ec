#pragma once
// Demo scene: counts the bodies entering its trigger zone and shows the count in a label.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pp {

class Text;

class DemoTriggerCounter : public Component {
  PP_COMPONENT(DemoTriggerCounter)
 public:
  Ref<Text> label;
  int hits = 0;

  void OnTriggerEnter2D(Collider2D& other) override;
  void ResetCount();
};

}  // namespace pp
