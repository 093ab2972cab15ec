#pragma once
// Draws a sprite at its object's transform.
#include "platform/components/drawable.h"
#include "platform/core/component.h"
#include "platform/image/sprite.h"

namespace pp {

class SpriteRenderer : public Component, public Drawable, public Tintable {
  PP_COMPONENT(SpriteRenderer)
 public:
  SpritePtr sprite;
  Color color;
  int sortingOrder = 0;
  bool flipX = false;
  bool flipY = false;

  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
  void Draw(DrawList& list) override;
  // True while the sprite's bounds overlap the main camera's view.
  bool isVisible() const;
  RectF worldBounds() const;
};

}  // namespace pp
