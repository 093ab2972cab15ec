/*
 * Splits text into lines and each line into runs of one font, then measures and draws those runs
 * as one picture. The constructor does the splitting and measuring, with the primary font first,
 * then a fallback, then a replacement mark; Render places the runs by the stored widths. Line
 * height and baseline come from the primary font. Since fonts are shared and keep their size and
 * outline, each step sets both before using one.
 */
#include "platform/render/sdl_text_runs.h"

#include <algorithm>
#include <cmath>

#include "platform/log/log.h"
#include "platform/unicode/utf8.h"

namespace pp {
namespace {

constexpr std::string_view kReplacementMark = "\xEF\xBF\xBD";  // U+FFFD
// A run taller than this share of the primary's line is a fixed-size picture font: scale it.
constexpr float kTallRun = 1.25f;

// `from` scaled to `dst` of `into` with linear filtering, blended over what is there.
bool BlitSmooth(SDL_Surface& from, SDL_Surface& into, SDL_Rect dst) {
  SdlSurfaceHandle scaled(SDL_CreateRGBSurfaceWithFormat(0, dst.w, dst.h, 32, from.format->format));
  // The stretch overwrites rather than blends, so it goes into a surface of its own, in the same
  // format, which is then blended in. If it fails, a plain scaled blit does the job.
  if (!scaled || SDL_SoftStretchLinear(&from, nullptr, scaled.get(), nullptr) != 0)
    return SDL_BlitScaled(&from, nullptr, &into, &dst) == 0;
  SDL_SetSurfaceBlendMode(scaled.get(), SDL_BLENDMODE_BLEND);
  return SDL_BlitSurface(scaled.get(), nullptr, &into, &dst) == 0;
}

}  // namespace

SdlTextRuns::SdlTextRuns(TTF_Font* primary, SdlFontFallback& fallback, std::string_view text,
                         int emPx)
    : primary_(primary), emPx_(emPx) {
  TTF_SetFontOutline(primary_, 0);
  TTF_SetFontSize(primary_, emPx_);
  lineSkip_ = TTF_FontLineSkip(primary_);
  // There is at least one line, so lines_.back() is valid and an empty text is still one line
  // high.
  lines_.emplace_back();
  for (size_t i = 0; i < text.size();) {
    const Utf8Char c = DecodeUtf8(text, i);
    const char32_t cp = c.codePoint;
    const std::string_view bytes = text.substr(i, c.length);
    // The loop ends only because every decoded length, ill-formed bytes included, is above zero.
    i += c.length;
    if (cp == '\n') {
      lines_.emplace_back();
      continue;
    }
    const bool illFormed = !c.wellFormed;
    if (!illFormed && TTF_GlyphIsProvided32(primary_, cp)) {
      AddChar(lines_.back(), primary_, bytes);
      continue;
    }
    // Cleared for replacement marks too: the caller would otherwise render its original string,
    // which still holds the undrawable character.
    singleFont_ = false;
    if (TTF_Font* other = illFormed ? nullptr : fallback.FontFor(cp))
      AddChar(lines_.back(), other, bytes);
    else
      AddChar(lines_.back(), primary_,
              TTF_GlyphIsProvided32(primary_, kReplacementCharacter) ? kReplacementMark : "?");
  }
  for (Line& line : lines_) {
    for (Run& run : line.runs) {
      Measure(run);
      line.width += run.width;
    }
    width_ = std::max(width_, line.width);
  }
}

int SdlTextRuns::height() const {
  return lineSkip_ * static_cast<int>(lines_.size());
}

void SdlTextRuns::AddChar(Line& line, TTF_Font* font, std::string_view utf8) {
  // Neighbouring characters of one font join a run and are shaped and measured together.
  if (line.runs.empty() || line.runs.back().font != font) line.runs.push_back({font, {}});
  line.runs.back().utf8 += utf8;
}

void SdlTextRuns::Measure(Run& run) const {
  TTF_SetFontOutline(run.font, 0);
  TTF_SetFontSize(run.font, emPx_);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(run.font, run.utf8.c_str(), &w, &h) != 0) return;
  // With a line skip of 40 the limit is 50, so a 128 px tall run gets scale 0.3125 and a width of
  // 128 becomes 40.
  if (h > kTallRun * lineSkip_) run.scale = static_cast<float>(lineSkip_) / static_cast<float>(h);
  run.width = static_cast<int>(std::lround(static_cast<float>(w) * run.scale));
}

SdlSurfaceHandle SdlTextRuns::Render(int outlinePx, HAlign align) const {
  // An empty text still gets a surface 1 px wide, and the outline's margin is added on both sides.
  const int w = std::max(1, width_) + 2 * outlinePx, h = height() + 2 * outlinePx;
  SdlSurfaceHandle out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  if (!out) {
    Log(std::string("render: cannot lay out text: ") + SDL_GetError());
    return nullptr;
  }
  // Transparent white, so that glyph edges blended over it stay white.
  SDL_FillRect(out.get(), nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
  for (size_t l = 0; l < lines_.size(); ++l) {
    const Line& line = lines_[l];
    // For a widest line of 100 and this one at 60, x is 0, 40 or 20 for left, right or centre.
    int x = align == HAlign::Left    ? 0
            : align == HAlign::Right ? width_ - line.width
                                     : (width_ - line.width) / 2;
    const int y = static_cast<int>(l) * lineSkip_;
    for (const Run& run : line.runs) {
      if (!DrawRun(run, outlinePx, *out, x, y)) return nullptr;
      x += run.width;
    }
  }
  return out;
}

bool SdlTextRuns::DrawRun(const Run& run, int outlinePx, SDL_Surface& into, int x, int y) const {
  TTF_SetFontSize(run.font, emPx_);
  // A scaled run has no outline of its own. It is drawn at the same inset in the outline pass, so
  // it lies exactly under its fill in the composite.
  TTF_SetFontOutline(run.font, run.scale < 1 ? 0 : outlinePx);
  SdlSurfaceHandle glyphs(
      TTF_RenderUTF8_Blended(run.font, run.utf8.c_str(), SDL_Color{255, 255, 255, 255}));
  TTF_SetFontOutline(run.font, 0);
  if (!glyphs) {
    Log("render: cannot render text '" + run.utf8 + "': " + TTF_GetError());
    return false;
  }
  SDL_SetSurfaceBlendMode(glyphs.get(), SDL_BLENDMODE_BLEND);
  SDL_Rect dst{x, y, glyphs->w, glyphs->h};
  if (run.scale < 1) {
    // A picture font: centred on the line, inside the outline's margin.
    dst.w = run.width;
    dst.h = static_cast<int>(std::lround(static_cast<float>(glyphs->h) * run.scale));
    dst.x += outlinePx;
    dst.y += outlinePx + (lineSkip_ - dst.h) / 2;
    return BlitSmooth(*glyphs, into, dst);
  }
  // Glyphs of every font share the primary's baseline.
  dst.y += TTF_FontAscent(primary_) - TTF_FontAscent(run.font);
  // Outlined glyphs already include their margin, so unlike picture runs they are not shifted by
  // outlinePx.
  return SDL_BlitSurface(glyphs.get(), nullptr, &into, &dst) == 0;
}

}  // namespace pp
