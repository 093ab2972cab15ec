#pragma once
// The level timer's last seconds show on its bar: while some time is left and at most
// `urgentSeconds` of it, the bar's animator has its bool "Urgent" set (the content turns the
// fill red and pulses the bar), and cleared otherwise. Sits beside the TimerController.
#include "platform/core/component.h"

namespace pp {

class TimerUrgency : public Component {
  PP_COMPONENT(TimerUrgency)
 public:
  float urgentSeconds = 10;

  void Update() override;

 private:
  bool urgent_ = false;
};

}  // namespace pp
