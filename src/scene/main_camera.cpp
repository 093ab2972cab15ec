/*
 * Finds the camera afresh on each call by scanning the current world's objects, so no pointer is
 * cached and callers have to handle nullptr.
 */
#include "scene/main_camera.h"

#include "platform/components/animator.h"
#include "platform/core/world.h"

namespace pp {

GameObject* MainCameraObject() {
  World* world = World::current();
  if (!world) return nullptr;
  for (const auto& o : world->objects())
    if (!o->isDestroyed() && o->activeInHierarchy() && o->CompareTag("MainCamera")) return o.get();
  return nullptr;
}

Animator* MainCameraAnimator() {
  GameObject* camera = MainCameraObject();
  return camera ? camera->GetComponent<Animator>() : nullptr;
}

}  // namespace pp
