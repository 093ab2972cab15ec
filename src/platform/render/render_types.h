#pragma once
// What a frame is made of: the camera it looks through and the sprites and texts drawn into it.
// All positions and sizes are world units; y points up; angles are degrees counter-clockwise.
#include <string>

#include "platform/core/math.h"
#include "platform/image/texture.h"

namespace pp {

// An orthographic camera over a design area of `2 * halfHeight * aspect` by `2 * halfHeight`
// world units, centred on `center`.
struct CameraView {
  Vec2 center;
  float halfHeight = 5;
  float aspect = 9.0f / 16.0f;  // width / height of the design area
};

struct SpriteDraw {
  TexturePtr texture;      // nullptr draws a solid quad of `tint`
  RectI src;               // pixels of `texture`, lower-left origin; empty means the whole texture
  Vec2 position;           // world position of the pivot
  Vec2 pivot{0.5f, 0.5f};  // in the quad, 0..1 from its lower-left corner
  Vec2 size;               // world units; a negative side mirrors the quad about the pivot
  float rotationDeg = 0;   // about the pivot
  Color tint;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// Text laid out in a box: wrapped at the box width and shrunk uniformly when it still does not
// fit, so no pixel lands outside the box. A zero box side leaves that side unconstrained. Text
// to `fit` is never wrapped: it keeps its own lines and is drawn at the largest size from
// `fontSize` down to `minFontSize` at which it fits (below that, shrunk uniformly as well).
// Text with characters from a fallback font breaks at its own line feeds only.
struct TextDraw {
  std::string utf8;
  Vec2 position;  // centre of the box
  Vec2 boxSize;
  float fontSize = 0.5f;  // world units, about the height of a capital letter
  Color color;
  HAlign h = HAlign::Center;
  VAlign v = VAlign::Middle;
  bool bold = false;
  float rotationDeg = 0;  // about the box centre
  float outline = 0;      // outline width in world units, 0 = none
  Color outlineColor{0, 0, 0, 1};
  bool fit = false;
  float minFontSize = 0;
};

}  // namespace pp
