/*
 * Turns a sprite and its object's transform into a draw command, and estimates from the same
 * values whether the sprite is in the main camera's view.
 */
#include "platform/components/sprite_renderer.h"

#include <cmath>

#include "platform/components/asset_traits.h"
#include "platform/components/render_system.h"
#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"

namespace pp {

PP_DEFINE_COMPONENT(SpriteRenderer)

void SpriteRenderer::Describe(ClassBuilder<SpriteRenderer>& c) {
  c.Field("sprite", &SpriteRenderer::sprite);
  c.Field("color", &SpriteRenderer::color);
  c.Field("sortingOrder", &SpriteRenderer::sortingOrder);
  c.Field("flipX", &SpriteRenderer::flipX);
  c.Field("flipY", &SpriteRenderer::flipY);
}

void SpriteRenderer::Draw(DrawList& list) {
  if (!sprite) return;
  const Transform& t = gameObject()->transform();
  Vec3 s = t.lossyScale();
  Vec2 size = sprite->size();
  SpriteDraw d;
  d.texture = sprite->texture();
  d.src = sprite->rect();
  d.position = t.position().xy();
  d.pivot = sprite->pivot();
  // A flip is a negative size, so it combines with the sign of the scale: width 2 at scale -1 with
  // flipX gives 2 * -1 * -1 = 2, unmirrored.
  d.size = {size.x * s.x * (flipX ? -1.0f : 1.0f), size.y * s.y * (flipY ? -1.0f : 1.0f)};
  d.rotationDeg = t.rotationZ();
  d.tint = color;
  list.Add(sortingOrder, std::move(d));
}

RectF SpriteRenderer::worldBounds() const {
  if (!sprite) return {};
  const Transform& t = gameObject()->transform();
  Vec3 s = t.lossyScale();
  Vec2 size = sprite->size();
  // A circle around the sprite's extent covers it at any rotation.
  float r = std::sqrt(size.x * size.x * s.x * s.x + size.y * size.y * s.y * s.y);
  Vec2 p = t.position().xy();
  // r is the full diagonal, not half of it, so the box holds the sprite wherever inside it the
  // pivot lies: 3 by 4 units gives r = 5 and a 10 by 10 box.
  return {p.x - r, p.y - r, 2 * r, 2 * r};
}

bool SpriteRenderer::isVisible() const {
  if (!sprite || !isActiveAndEnabled()) return false;
  RenderSystem* rs = RenderSystem::Current();
  CameraView v = rs ? rs->CurrentView() : CameraView{};
  // Half the view's width: halfHeight 5 at aspect 0.5 gives 2.5, a view 5 wide and 10 high.
  float hw = v.halfHeight * v.aspect;
  RectF view{v.center.x - hw, v.center.y - v.halfHeight, 2 * hw, 2 * v.halfHeight};
  return view.Overlaps(worldBounds());
}

}  // namespace pp
