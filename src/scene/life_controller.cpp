/*
 * Clones the scene's one icon into a row at start, then lets a single index stand for the lives
 * spent. Spending plays an icon's animation and moves the index on, the game-over test compares it
 * with the row's length, and a reset takes it back to zero. Before Start has filled the row its
 * length is zero, so that test answers true.
 */
#include "scene/life_controller.h"

#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/wiring_log.h"
#include "platform/core/world.h"

namespace pp {

PP_DEFINE_COMPONENT(LifeController)

void LifeController::Describe(ClassBuilder<LifeController>& c) {
  c.Field("maxLife", &LifeController::maxLife);
  c.Field("iconOffset", &LifeController::iconOffset);
  c.Field("icon", &LifeController::icon).Required();
  c.Field("indexNow", &LifeController::indexNow);
  c.Op("ReductLife", &LifeController::ReductLife);
  c.Op("CheckGameOver", &LifeController::CheckGameOver);
  c.Op("ResetLife", &LifeController::ResetLife);
}

void LifeController::Start() {
  if (!Required(*this, icon.get(), "icon (the life icon)")) return;
  GameObject& first = *icon->gameObject();
  icons_.value.assign({icon});
  // With maxLife 3 the copies sit one and two offsets from the first icon.
  for (int i = 1; i < maxLife; ++i) {
    GameObject* copy = world()->Instantiate(first, gameObject());
    copy->transform().localPosition = first.transform().localPosition + iconOffset * float(i);
    icons_.value.emplace_back(copy->GetComponent<Animator>());
  }
}

void LifeController::ReductLife(int numReduct) {
  // With 2 icons, 1 used and numReduct 3, one icon plays and the index stops at 2.
  for (int used = 0; used < numReduct && indexNow < static_cast<int>(icons_.value.size()); ++used) {
    if (Animator* a = icons_.value[indexNow].get()) a->Play("BGLifePlay", 0, 0);
    ++indexNow;
  }
}

bool LifeController::CheckGameOver() {
  return indexNow >= static_cast<int>(icons_.value.size());
}

void LifeController::ResetLife() {
  for (const Ref<Animator>& a : icons_.value)
    if (a) a->Play("BGLifeIdle", 0, 0);
  indexNow = 0;
}

}  // namespace pp
