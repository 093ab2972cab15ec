#pragma once
// Name entry on a phone: while a text field is focused the page's on-screen keyboard is up and
// its text is the field's; when the field loses focus the keyboard goes away.
#include "platform/core/ref.h"
#include "platform/ui/input_field.h"

namespace pp {

class WebPageEvents;

class WebTextEntry {
 public:
  explicit WebTextEntry(WebPageEvents& events) : events_(events) {}
  // What the player typed since the last frame, into the field being edited.
  void BeforeFrame();
  // Brings the keyboard up for a newly focused field, or takes it down.
  void AfterFrame();

 private:
  WebPageEvents& events_;
  Ref<InputField> editing_;
};

}  // namespace pp
