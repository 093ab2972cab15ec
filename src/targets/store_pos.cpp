/*
 * Takes one snapshot of the children's local positions at start and hands it to the neighbouring
 * component.
 */
#include "targets/store_pos.h"

#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "targets/fruit_generator.h"

namespace pp {

PP_DEFINE_COMPONENT(StorePos)

void StorePos::Describe(ClassBuilder<StorePos>& c) {
  c.Field("fg", &StorePos::fg);
}

void StorePos::Start() {
  fg = GetComponent<FruitGenerator>();
  if (!fg) {
    Log("StorePos on " + gameObject()->name + " has no FruitGenerator beside it");
    return;
  }
  const Transform& t = *transform();
  std::vector<Vec3> pos(t.childCount());
  for (int i = 0; i < t.childCount(); ++i) pos[i] = t.GetChild(i)->localPosition;
  // Replaces the whole list; children added later have no entry, so the generator does not pin
  // them.
  fg->Pos = std::move(pos);
}

}  // namespace pp
