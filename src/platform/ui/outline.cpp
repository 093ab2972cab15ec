/*
 * Turns an Outline's settings into draw data for a sprite or a text. The caller must add its own
 * graphic after AddBehind, at the same order, to land on top of the copies.
 */
#include "platform/ui/outline.h"

#include <algorithm>
#include <cmath>

#include "platform/core/class_builder.h"

namespace pp {

PP_DEFINE_COMPONENT(Outline)

void Outline::Describe(ClassBuilder<Outline>& c) {
  c.Field("effectColor", &Outline::effectColor);
  c.Field("effectDistance", &Outline::effectDistance);
}

void Outline::AddBehind(DrawList& list, int order, const SpriteDraw& graphic) const {
  const Vec2 d = effectDistance;
  const Vec2 offsets[] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
  for (Vec2 o : offsets) {
    SpriteDraw copy = graphic;
    copy.position = graphic.position + o;
    copy.tint = effectColor;
    // The rim fades with its graphic: alpha 0.5 on a graphic at 0.5 gives 0.25.
    copy.tint.a *= graphic.tint.a;
    list.Add(order, std::move(copy));
  }
}

void Outline::ApplyTo(TextDraw& text) const {
  // The signs do not matter here: (0.02, -0.03) gives a width of 0.03.
  text.outline = std::max(std::abs(effectDistance.x), std::abs(effectDistance.y));
  text.outlineColor = effectColor;
}

}  // namespace pp
