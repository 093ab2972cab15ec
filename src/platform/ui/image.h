#pragma once
// A UI picture: a sprite (or a solid quad without one) filling its rectangle, optionally showing
// only a fraction of itself (bars and timers).
#include "platform/components/drawable.h"
#include "platform/core/component.h"
#include "platform/image/sprite.h"
#include "platform/ui/unit_interval.h"

namespace pp {

enum class FillMethod {
  None = 0,
  Horizontal = 1,  // shows the left part, growing to the right
  Vertical = 2,    // shows the bottom part, growing upwards
};

class Image : public Component, public Drawable, public Tintable {
  PP_COMPONENT(Image)
 public:
  SpritePtr sprite;  // none: a solid quad of `color`
  Color color;
  Vec2 size;  // world units before scaling; zero: the sprite's own size
  UnitInterval fillAmount = 1;
  FillMethod fillMethod = FillMethod::None;
  bool preserveAspect = false;  // shrink the drawn quad to the sprite's aspect, centred
  bool raycastTarget = true;    // taps on it go to the control on it or above it, not below

  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
  void SetSprite(SpritePtr s) { sprite = std::move(s); }
  void SetFillAmount(float f) { fillAmount = f; }

  // The rectangle before scaling: `size`, else the sprite's size, else empty.
  Vec2 rectSize() const;
  // The quad this image draws this frame; false when nothing shows (empty, or filled to 0).
  bool BuildQuad(SpriteDraw& out) const;
  void Draw(DrawList& list) override;
  // While enabled on an active object it is one of the UI's tap targets (when raycastTarget).
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace pp
