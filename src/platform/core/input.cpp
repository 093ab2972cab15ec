#include "platform/core/input.h"

#include "platform/core/game_object.h"

namespace pp {

InputFrame Input::frame_;
Ref<GameObject> EventSystem::selected_;

}  // namespace pp
