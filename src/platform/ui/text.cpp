/*
 * Turns a label's fields into one TextDraw for each Draw call on non-empty text. Position,
 * rotation and scale come from the object's transform, an enabled Outline is applied last, and the
 * result joins the DrawList under the nearest canvas's order.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/ui/outline.h"
#include "platform/ui/ui_layout.h"

namespace pp {

PP_DEFINE_COMPONENT(Text)

void Text::Describe(ClassBuilder<Text>& c) {
  c.Field("text", &Text::text);
  c.Field("fontSize", &Text::fontSize);
  c.Field("color", &Text::color);
  c.Field("size", &Text::size);
  c.Field("alignment", &Text::alignment);
  c.Field("bold", &Text::bold);
  c.Field("outlineWidth", &Text::outlineWidth);
  c.Field("outlineColor", &Text::outlineColor);
  c.Field("bestFit", &Text::bestFit);
  c.Field("minFontSize", &Text::minFontSize);
  c.Op("SetText", &Text::SetText);
}

void Text::Draw(DrawList& list) {
  if (text.empty()) return;
  const Transform& t = gameObject()->transform();
  const Vec3 scale = t.lossyScale();
  const int a = std::clamp(alignment, 0, 8);
  TextDraw d;
  d.utf8 = text;
  d.position = t.position().xy();
  d.boxSize = {std::abs(size.x * scale.x), std::abs(size.y * scale.y)};
  // The font follows the vertical scale alone, so stretching an object sideways widens its box but
  // not its letters; the absolute value keeps a mirrored object's size positive.
  d.fontSize = fontSize * std::abs(scale.y);
  d.color = color;
  // Alignment 5 gives column 2 and row 1, middle-right.
  d.h = static_cast<HAlign>(a % 3);
  d.v = static_cast<VAlign>(a / 3);
  d.bold = bold;
  d.rotationDeg = t.rotationZ();
  d.outline = outlineWidth;
  d.outlineColor = outlineColor;
  d.fit = bestFit;
  d.minFontSize = minFontSize * std::abs(scale.y);
  if (const auto* outline = GetComponent<Outline>(); outline && outline->enabled())
    outline->ApplyTo(d);
  list.Add(UiDrawOrder(*gameObject()), std::move(d));
}

}  // namespace pp
