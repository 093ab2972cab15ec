#pragma once
// A box: a modal panel whose raycast-target picture takes every tap on it. The tap key (Space,
// Enter, a gamepad's A) on a box presses its default button, the first of `defaultButtons` that
// is active and interactable; a box whose defaults are all hidden takes the key and does nothing.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pp {

class Button;
class GameObject;

class ModalBox : public Component {
  PP_COMPONENT(ModalBox)
 public:
  std::vector<Ref<Button>> defaultButtons;

  // The button the tap key presses now, or nullptr.
  Button* DefaultButton() const;
};

// Whether `o` is the root of a box: it has an enabled raycast-target Image, no ancestor has one,
// and a Button sits below it. Activity does not count: content is checked while boxes are hidden.
bool IsBoxRoot(const GameObject& o);
// The root of the box that holds `o` (itself or an ancestor), or nullptr.
const GameObject* BoxRootOf(const GameObject& o);
// The nearest enabled ModalBox on `o` or above it, or nullptr.
ModalBox* ModalBoxOf(const GameObject& o);

}  // namespace pp
