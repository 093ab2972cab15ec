/*
 * Holds the process-wide input frame and UI selection; the selection is a weak handle, so it reads
 * null once the selected object is gone.
 */
#include "platform/core/input.h"

#include "platform/core/game_object.h"

namespace pp {

InputFrame Input::frame_;
Ref<GameObject> EventSystem::selected_;
bool EventSystem::tapLandedOnUi_ = false;

GameObject* EventSystem::currentSelectedGameObject() {
  return selected_.get();
}
void EventSystem::SetSelectedGameObject(GameObject* o) {
  selected_ = o;
}

}  // namespace pp
