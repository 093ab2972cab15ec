#pragma once
// A single-line text entry. A tap focuses it (and selects it); while focused and selected it
// takes the frame's typed text and backspaces, and the return key ends editing.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace pp {

class Text;
struct InputFrame;

class InputField : public Component {
  PP_COMPONENT(InputField)
 public:
  std::string text;             // UTF-8, at most `characterLimit` characters once edited or set
  Ref<Text> textComponent;      // shows `text`
  Ref<GameObject> placeholder;  // active exactly while `text` is empty
  int characterLimit = 0;       // characters, not bytes; 0 = no limit
  bool isFocused = false;
  Vec2 size;  // hit area like a button's; zero leaves it to raycast-target images
  bool interactable = true;

  // Replaces the text, dropping ill-formed bytes and control characters and cutting it to the
  // limit (never inside a character).
  void SetText(const std::string& value);
  // One frame of typing: appends `text` up to the limit, then removes `backspaces` characters
  // from the end; `submit` ends editing and clears the selection if this field holds it.
  void ApplyTyping(const InputFrame& frame);
  bool Contains(Vec2 world) const;

  void Start() override { Refresh(); }
  // Loses focus once the selection has moved elsewhere; keeps the shown text in line with
  // `text` when code or content changed the field directly.
  void Update() override;
  // While enabled on an active object it is one of the UI's tap targets; disabled, it loses
  // focus.
  void OnEnable() override;
  void OnDisable() override;

 private:
  size_t limit() const { return characterLimit > 0 ? static_cast<size_t>(characterLimit) : 0; }
  void Refresh();
};

}  // namespace pp
