/*
 * Gives UI elements one draw order and one rectangle test, shared by drawing and tap handling so
 * that both agree on what is on top.
 */
#include "platform/ui/ui_layout.h"

#include <cmath>

#include "platform/components/drawable.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"

namespace pp {

int UiDrawOrder(const GameObject& o) {
  // The search stops at the first Canvas found; those further up add nothing.
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (const auto* canvas = t->gameObject()->GetComponent<Canvas>())
      return kUiOrderBase + canvas->sortingOrder;
  return kUiOrderBase;
}

bool UiRectContains(const Transform& t, Vec2 size, Vec2 world) {
  if (size.x == 0 || size.y == 0) return false;
  const Vec3 s = t.lossyScale();
  // A zero scale cannot be inverted.
  if (s.x == 0 || s.y == 0) return false;
  // In the object's own frame the rectangle is axis-aligned and unscaled.
  const Vec2 local = t.InverseTransformPoint(world);
  // Edges count as inside, and a negative side works like its positive.
  return std::abs(local.x) <= std::abs(size.x) / 2 && std::abs(local.y) <= std::abs(size.y) / 2;
}

}  // namespace pp
