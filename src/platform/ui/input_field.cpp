/*
 * Holds an editable string and mirrors it into a label and a placeholder object. SetText and
 * ApplyTyping both filter through Utf8AppendLimited and then call Refresh, which pushes the string
 * outward; the label is never read back. Focus is given by UiSystem::Tap and dropped here on
 * submit, on disabling, or once another object is selected.
 */
#include "platform/ui/input_field.h"

#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/utf8_text.h"

namespace pp {

PP_DEFINE_COMPONENT(InputField)

void InputField::Describe(ClassBuilder<InputField>& c) {
  c.Field("text", &InputField::text);
  c.Field("textComponent", &InputField::textComponent);
  c.Field("placeholder", &InputField::placeholder);
  c.Field("characterLimit", &InputField::characterLimit);
  c.Field("isFocused", &InputField::isFocused);
  c.Field("size", &InputField::size);
  c.Field("interactable", &InputField::interactable);
  c.Op("SetText", &InputField::SetText);
}

void InputField::OnEnable() {
  UiSystem::AddTarget(*this);
}

void InputField::OnDisable() {
  isFocused = false;
  UiSystem::RemoveTarget(*this);
}

void InputField::SetText(const std::string& value) {
  text.clear();
  Utf8AppendLimited(text, value, limit());
  Refresh();
}

void InputField::ApplyTyping(const InputFrame& frame) {
  Utf8AppendLimited(text, frame.text, limit());
  // Backspaces apply after the append: with a limit of 3, "abc" plus a typed "d" and one backspace
  // gives "ab", because the full field refuses the "d" first.
  for (int i = 0; i < frame.backspaces && !text.empty(); ++i) Utf8PopBack(text);
  if (frame.submit) {
    isFocused = false;
    if (EventSystem::currentSelectedGameObject() == gameObject())
      EventSystem::SetSelectedGameObject(nullptr);
  }
  Refresh();
}

bool InputField::Contains(Vec2 world) const {
  return UiRectContains(gameObject()->transform(), size, world);
}

void InputField::Update() {
  if (isFocused && EventSystem::currentSelectedGameObject() != gameObject()) isFocused = false;
  Refresh();
}

void InputField::Refresh() {
  // Update runs this every frame, so both writes happen only on a difference.
  if (Text* shown = textComponent.get(); shown && shown->text != text) shown->text = text;
  if (GameObject* p = placeholder.get(); p && p->activeSelf() != text.empty())
    p->SetActive(text.empty());
}

}  // namespace pp
