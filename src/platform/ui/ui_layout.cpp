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

namespace {

constexpr int kMaxDepth = 32;

// `t` and the transforms above it, nearest first; 0 when there are more than kMaxDepth.
int ChainOf(const Transform& t, const Transform* (&chain)[kMaxDepth]) {
  int depth = 0;
  for (const Transform* p = &t; p; p = p->parent()) {
    if (depth == kMaxDepth) return 0;
    chain[depth++] = p;
  }
  return depth;
}

// Transform::InverseTransformPoint without the sine and cosine of unturned levels, which the UI
// mostly is: hit tests run every frame. Only the sign of a zero may differ from it.
Vec2 LocalPoint(const Transform* const* chain, int depth, Vec2 world) {
  Vec2 p = world;
  while (depth > 0) {
    const Transform& level = *chain[--depth];
    p = p - level.localPosition.xy();
    if (level.localEulerAngles.z != 0) {
      const float a = -level.localEulerAngles.z * kDegToRad;
      const float c = std::cos(a), s = std::sin(a);
      p = {p.x * c - p.y * s, p.x * s + p.y * c};
    }
    const Vec3 scale = level.localScale;
    p = {scale.x != 0 ? p.x / scale.x : p.x, scale.y != 0 ? p.y / scale.y : p.y};
  }
  return p;
}

bool Inside(Vec2 local, Vec2 size) {
  return std::abs(local.x) <= std::abs(size.x) / 2 && std::abs(local.y) <= std::abs(size.y) / 2;
}

}  // namespace

bool UiRectContains(const Transform& t, Vec2 size, Vec2 world) {
  if (size.x == 0 || size.y == 0) return false;
  const Transform* chain[kMaxDepth];
  const int depth = ChainOf(t, chain);
  if (depth == 0) {
    const Vec3 s = t.lossyScale();
    return s.x != 0 && s.y != 0 && Inside(t.InverseTransformPoint(world), size);
  }
  // The lossy scale, multiplied in Transform::lossyScale's order: an empty side holds nothing.
  Vec2 s = t.localScale.xy();
  for (int i = 1; i < depth; ++i) s = {s.x * chain[i]->localScale.x, s.y * chain[i]->localScale.y};
  if (s.x == 0 || s.y == 0) return false;
  // In the object's own frame the rectangle is axis-aligned and unscaled.
  return Inside(LocalPoint(chain, depth, world), size);
}

}  // namespace pp
