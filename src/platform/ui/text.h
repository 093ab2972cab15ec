#pragma once
// A UI text label laid out in its box (wrapped, and shrunk when it still does not fit). A label
// with `bestFit` is never wrapped: it keeps the lines its text has and is drawn at the largest
// size from `fontSize` down to `minFontSize` at which it fits its box, for numbers and names
// whose length the design cannot know.
#include <string>

#include "platform/components/drawable.h"
#include "platform/core/component.h"

namespace pp {

class Text : public Component, public Drawable, public Tintable {
  PP_COMPONENT(Text)
 public:
  std::string text;       // UTF-8
  float fontSize = 0.4f;  // world units before scaling, about the height of a capital letter
  Color color{0, 0, 0, 1};
  Vec2 size;  // the box, world units before scaling; a zero side is unconstrained
  // 0..8 row by row from the top: 0 upper-left, 1 upper-centre, 2 upper-right, 3 middle-left,
  // 4 middle-centre, ..., 8 lower-right. Values outside 0..8 are clamped.
  int alignment = 4;
  bool bold = false;
  float outlineWidth = 0;  // world units; an enabled Outline on the object replaces it
  Color outlineColor{0, 0, 0, 1};
  bool bestFit = false;
  float minFontSize = 0.08f;  // world units before scaling, like `fontSize`

  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
  void SetText(std::string t) { text = std::move(t); }
  void Draw(DrawList& list) override;
};

}  // namespace pp
