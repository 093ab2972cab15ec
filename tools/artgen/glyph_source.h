#pragma once
// Renders glyphs of the colour emoji font and lettering of the DejaVu fonts into canvases
// through SDL_ttf (no video subsystem needed). Fonts are opened once and kept; calls are
// serialised so sprites may be drawn on several threads.
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "canvas.h"

using TTF_Font = struct _TTF_Font;

namespace pp::artgen {

class GlyphSource {
 public:
  // `emojiFont` is the colour emoji font file; `fontDir` holds DejaVu*.ttf.
  GlyphSource(std::string emojiFont, std::string fontDir);
  ~GlyphSource();
  GlyphSource(const GlyphSource&) = delete;
  GlyphSource& operator=(const GlyphSource&) = delete;

  // The emoji in full colour at the font's one strike (about 136 x 128 pixels).
  Canvas Emoji(const std::string& utf8);
  // White lettering in font `face` (a file stem such as "DejaVuSans-Bold") at `pixelSize`.
  Canvas Text(const std::string& utf8, const std::string& face, int pixelSize);

 private:
  TTF_Font* Font(const std::string& file, int size);
  Canvas Render(TTF_Font* font, const std::string& utf8);

  std::string emojiFont_, fontDir_;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  std::mutex mutex_;
};

}  // namespace pp::artgen
