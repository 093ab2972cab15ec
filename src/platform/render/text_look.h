#pragma once
// What both text caches key a text's picture by besides the text itself, in whole pixels at a
// view's scale, and where a drawn picture goes in the text's box.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "platform/render/render_types.h"

namespace pp {

// A font size is the height of a capital: 0.73 em in DejaVu Sans, the desktop's font.
inline constexpr float kCapHeightEm = 0.73f;

struct TextLook {
  int emPx = 0;       // font size: pixels per em
  int outlinePx = 0;  // 0 = no outline
  int wrapPx = 0;     // 0 = break at line feeds only
  bool bold = false;
  // Fit: no wrapping; the size shrinks from `emPx` towards `minEmPx` until the text fits a box
  // of `wrapPx` by `boxHeightPx` (0 = any height).
  bool fit = false;
  int minEmPx = 0;
  int boxHeightPx = 0;
  HAlign align = HAlign::Center;
  Color32 fill{}, outline{};  // colours baked into the picture
  bool operator==(const TextLook&) const = default;
};

// Mixes every field of `look` into `seed`.
inline size_t HashLook(const TextLook& look, size_t seed) {
  const auto packed = [](Color32 c) {
    return (uint32_t{c.r} << 24) | (uint32_t{c.g} << 16) | (uint32_t{c.b} << 8) | c.a;
  };
  for (const uint32_t part :
       {static_cast<uint32_t>(look.emPx), static_cast<uint32_t>(look.outlinePx),
        static_cast<uint32_t>(look.wrapPx), static_cast<uint32_t>(look.bold),
        static_cast<uint32_t>(look.fit), static_cast<uint32_t>(look.minEmPx),
        static_cast<uint32_t>(look.boxHeightPx), static_cast<uint32_t>(look.align),
        packed(look.fill), packed(look.outline)})
    seed = seed * 1000003u ^ part;
  return seed;
}

// The look of `text` at `ppu` pixels a unit: its sizes, weight and alignment (not its colours).
inline void SetTextLookSizes(TextLook& look, const TextDraw& text, float ppu) {
  look.emPx = static_cast<int>(std::lround(text.fontSize * ppu / kCapHeightEm));
  look.outlinePx =
      text.outline > 0 ? std::max(1, static_cast<int>(std::lround(text.outline * ppu))) : 0;
  look.wrapPx = text.boxSize.x > 0 ? std::max(1, static_cast<int>(text.boxSize.x * ppu)) : 0;
  look.bold = text.bold;
  look.align = text.h;
  if (text.fit) {
    look.fit = true;
    look.minEmPx = static_cast<int>(std::lround(text.minFontSize * ppu / kCapHeightEm));
    look.boxHeightPx = text.boxSize.y > 0 ? std::max(1, static_cast<int>(text.boxSize.y * ppu)) : 0;
  }
}

// A picture of `width` by `height` pixels in the box of `text`, whose centre is at `center` on
// the screen: shrunk uniformly to fit the box, never grown, and placed in it by the alignments.
struct TextPlacement {
  float left = 0, top = 0, width = 0, height = 0;
  float scale = 1;  // picture pixels to screen pixels
};

inline TextPlacement PlaceText(const TextDraw& text, float ppu, Vec2 center, float width,
                               float height) {
  float scale = 1;
  if (text.boxSize.x > 0) scale = std::min(scale, text.boxSize.x * ppu / width);
  if (text.boxSize.y > 0) scale = std::min(scale, text.boxSize.y * ppu / height);
  const float w = width * scale, h = height * scale;
  const float bw = text.boxSize.x > 0 ? text.boxSize.x * ppu : w;
  const float bh = text.boxSize.y > 0 ? text.boxSize.y * ppu : h;
  const float x = text.h == HAlign::Left ? 0 : text.h == HAlign::Right ? bw - w : (bw - w) / 2;
  const float y = text.v == VAlign::Top ? 0 : text.v == VAlign::Bottom ? bh - h : (bh - h) / 2;
  return {center.x - bw / 2 + x, center.y - bh / 2 + y, w, h, scale};
}

}  // namespace pp
