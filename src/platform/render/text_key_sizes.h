#pragma once
// A text's sizes in whole pixels at a view's scale, as both text caches key their pictures.
#include <algorithm>
#include <cmath>

#include "platform/render/render_types.h"

namespace pp {

// A font size is the height of a capital: 0.73 em in DejaVu Sans, the desktop's font.
inline constexpr float kCapHeightEm = 0.73f;

// Sets a text cache key's text, weight, alignment and pixel sizes (`emPx`, `outlinePx`, `wrapPx`,
// and for a best-fit text `fit`, `minEmPx`, `boxHeightPx`) from `text` at `ppu` pixels a unit.
template <typename Key>
void SetTextKeySizes(Key& key, const TextDraw& text, float ppu) {
  key.text = text.utf8;
  key.emPx = static_cast<int>(std::lround(text.fontSize * ppu / kCapHeightEm));
  key.outlinePx =
      text.outline > 0 ? std::max(1, static_cast<int>(std::lround(text.outline * ppu))) : 0;
  key.wrapPx = text.boxSize.x > 0 ? std::max(1, static_cast<int>(text.boxSize.x * ppu)) : 0;
  key.bold = text.bold;
  key.align = text.h;
  if (text.fit) {
    key.fit = true;
    key.minEmPx = static_cast<int>(std::lround(text.minFontSize * ppu / kCapHeightEm));
    key.boxHeightPx = text.boxSize.y > 0 ? std::max(1, static_cast<int>(text.boxSize.y * ppu)) : 0;
  }
}

}  // namespace pp
