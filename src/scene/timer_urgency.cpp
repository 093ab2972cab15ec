/*
 * Works out the seconds left from the timer's bar on each update and tells the animator only when
 * urgency changes.
 */
#include "scene/timer_urgency.h"

#include "platform/components/animator.h"
#include "platform/core/class_builder.h"
#include "platform/core/wiring_log.h"
#include "platform/ui/image.h"
#include "scene/timer_controller.h"

namespace pp {

PP_DEFINE_COMPONENT(TimerUrgency)

void TimerUrgency::Describe(ClassBuilder<TimerUrgency>& c) {
  c.Field("urgentSeconds", &TimerUrgency::urgentSeconds);
}

void TimerUrgency::Update() {
  auto* timer = GetComponent<TimerController>();
  auto* bar = GetComponent<Animator>();
  if (!timer || !timer->timeProcess || !bar) {
    LogMissing(*this, !timer ? "a TimerController" : !bar ? "an Animator" : "the timer's fill");
    return;
  }
  // The timer's own count is private, so it is recovered from the fill: 0.05 of 150 is 7.5
  // seconds, which is urgent under the default limit of 10.
  const float left = timer->timeProcess->fillAmount * timer->timeMax;
  const bool urgent = left > 0 && left <= urgentSeconds;
  if (urgent == urgent_) return;
  urgent_ = urgent;
  bar->SetBool("Urgent", urgent);
}

}  // namespace pp
