#pragma once
// Text whose characters come from several fonts, laid out line by line at one size: each
// character from the primary font when it has it, else from a fallback font that has it, else
// as the primary font's replacement mark, so no character is an empty box. Lines break at line
// feeds only. Colour fonts with one fixed size (emoji) are scaled to the primary's line height.
#include <SDL_ttf.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/render/render_types.h"
#include "platform/render/sdl_font_fallback.h"
#include "platform/render/sdl_handles.h"

namespace pp {

class SdlTextRuns {
 public:
  SdlTextRuns(TTF_Font* primary, SdlFontFallback& fallback, std::string_view text, int emPx);

  // Every character is the primary font's own.
  bool singleFont() const { return singleFont_; }
  // Pixels without an outline: the widest line, and the lines' height.
  int width() const { return width_; }
  int height() const;
  int lines() const { return static_cast<int>(lines_.size()); }

  // White glyphs, with an outline `outlinePx` wide around them when above 0 (the picture is then
  // 2 * outlinePx wider and taller, the glyphs where the plain picture has them plus
  // outlinePx). RGBA32; nullptr with a log line on failure.
  SdlSurfaceHandle Render(int outlinePx, HAlign align) const;

 private:
  struct Run {
    TTF_Font* font;
    std::string utf8;
    float scale = 1;  // glyph pixels to line pixels
    int width = 0;    // line pixels
  };
  struct Line {
    std::vector<Run> runs;
    int width = 0;
  };

  void AddChar(Line& line, TTF_Font* font, std::string_view utf8);
  void Measure(Run& run) const;
  bool DrawRun(const Run& run, int outlinePx, SDL_Surface& into, int x, int y) const;

  TTF_Font* primary_;
  int emPx_;
  int lineSkip_;
  bool singleFont_ = true;
  int width_ = 0;
  std::vector<Line> lines_;
};

}  // namespace pp
