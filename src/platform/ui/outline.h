#pragma once
// A highlight behind the Image or Text on the same object, switched with the component's
// enabled flag. An image gets four copies of its quad in `effectColor`, moved by (±x, ±y) of
// `effectDistance` along the world axes and drawn just before it, so a rim shows around its
// shape. A text gets an outline of width max(|x|, |y|) in `effectColor`.
#include "platform/components/drawable.h"
#include "platform/core/component.h"

namespace pp {

class Outline : public Component {
  PP_COMPONENT(Outline)
 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vec2 effectDistance{0.02f, -0.02f};  // world units

  // The copies are tinted `effectColor`, its alpha scaled by the graphic's.
  void AddBehind(DrawList& list, int order, const SpriteDraw& graphic) const;
  void ApplyTo(TextDraw& text) const;
};

}  // namespace pp
