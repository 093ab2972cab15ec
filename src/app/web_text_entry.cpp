/*
 * Passes text between the page's keyboard and the focused field, one step on each side of a frame.
 * AfterFrame records in editing_ the field the keyboard was raised for, and the next BeforeFrame
 * delivers text only while that same field still has the focus.
 */
#include "app/web_text_entry.h"

#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/render/web_page_events.h"

namespace pp {
namespace {

InputField* FocusedField() {
  GameObject* selected = EventSystem::currentSelectedGameObject();
  InputField* field = selected ? selected->GetComponent<InputField>() : nullptr;
  return field && field->isActiveAndEnabled() && field->isFocused ? field : nullptr;
}

}  // namespace

void WebTextEntry::BeforeFrame() {
  std::optional<std::string> typed = events_.TakeKeyboardText();
  InputField* field = editing_.get();
  if (!typed || !field || field != FocusedField()) return;
  field->SetText(*typed);
  // The field keeps what it may hold (its limit, no control characters): so does the box.
  if (field->text != *typed) events_.SetKeyboardText(field->text);
}

void WebTextEntry::AfterFrame() {
  InputField* focused = FocusedField();
  // Keyboard calls go out only when the focus changes; moving straight from one field to another
  // sends a show with the new field's text and no hide.
  if (focused == editing_.get()) return;
  editing_ = focused;
  if (focused)
    events_.ShowKeyboard(focused->text);
  else
    events_.HideKeyboard();
}

}  // namespace pp
