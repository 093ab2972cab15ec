/*
 * Clones the row's first child into further life icons, then spends them in child order: indexNow
 * counts the icons used and doubles as the child index of the next one. Spending, resetting and
 * the game-over test all read the live child count, so the children, not maxLife, decide when
 * lives run out. A row without children is game over from the start, since 0 >= 0.
 */
#include "scene/life_controller.h"

#include "platform/components/animator.h"
#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace pp {

PP_DEFINE_COMPONENT(LifeController)

void LifeController::Describe(ClassBuilder<LifeController>& c) {
  c.Field("maxLife", &LifeController::maxLife);
  c.Field("iconOffset", &LifeController::iconOffset);
  c.Field("indexNow", &LifeController::indexNow);
  c.Op("ReductLife", &LifeController::ReductLife);
  c.Op("CheckGameOver", &LifeController::CheckGameOver);
  c.Op("ResetLife", &LifeController::ResetLife);
}

void LifeController::Start() {
  Transform* row = transform();
  if (row->childCount() == 0) return;
  GameObject* icon = row->GetChild(0)->gameObject();
  // Starts at 1 because the scene's own icon is the first life; with maxLife 3 the copies sit one
  // and two offsets from it.
  for (int i = 1; i < maxLife; ++i) {
    GameObject* copy = world()->Instantiate(*icon, gameObject());
    copy->transform().localPosition = icon->transform().localPosition + iconOffset * float(i);
  }
}

void LifeController::PlayOn(int icon, const char* state) {
  if (auto* animator = transform()->GetChild(icon)->gameObject()->GetComponent<Animator>())
    animator->Play(state, 0, 0);
}

void LifeController::ReductLife(int numReduct) {
  for (int used = 0; used < numReduct && indexNow < transform()->childCount(); ++used) {
    PlayOn(indexNow, "BGLifePlay");
    ++indexNow;
  }
}

bool LifeController::CheckGameOver() {
  return indexNow >= transform()->childCount();
}

void LifeController::ResetLife() {
  for (int i = 0; i < transform()->childCount(); ++i) PlayOn(i, "BGLifeIdle");
  indexNow = 0;
}

}  // namespace pp
