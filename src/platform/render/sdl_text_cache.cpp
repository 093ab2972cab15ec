/*
 * Turns a text and its look into a texture once and hands out the stored image until it goes idle.
 * A miss in Get runs Render, which settles the size, splits the text into font runs, draws the
 * fill and, if asked, the outline, merges the two and uploads the result. The fonts are shared by
 * all these steps and carry their size and outline as state, so the order of calls matters:
 * building an SdlTextRuns is what sets the primary font's size for the steps after it.
 */
#include "platform/render/sdl_text_cache.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/log/log.h"
#include "platform/render/sdl_font_fallback.h"
#include "platform/render/sdl_text_runs.h"

namespace pp {
namespace {

TTF_Font* OpenFont(const std::filesystem::path& file) {
  TTF_Font* font = TTF_OpenFont(file.c_str(), kFontOpenSize);
  if (!font)
    Log("render: text disabled, cannot open font " + file.string() + ": " + TTF_GetError());
  return font;
}

int WrappedAlign(HAlign a) {
  switch (a) {
    case HAlign::Left:
      return TTF_WRAPPED_ALIGN_LEFT;
    case HAlign::Right:
      return TTF_WRAPPED_ALIGN_RIGHT;
    case HAlign::Center:
      break;
  }
  return TTF_WRAPPED_ALIGN_CENTER;
}

// True when a line of `text` is wider than `wrapPx`. Text that fits is rendered unwrapped, so
// its image is as wide as its widest line rather than as wide as the box.
bool NeedsWrap(TTF_Font* font, std::string_view text, int wrapPx) {
  if (wrapPx <= 0) return false;
  size_t start = 0;
  while (start <= text.size()) {
    // Without a further line feed, find gives npos and min turns it into the end of the text;
    // start then passes size() and ends the loop.
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string line(text.substr(start, end - start));
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0 || w > wrapPx) return true;
    start = end + 1;
  }
  return false;
}

// The fill's coverage over the outline's, in the key's colours: the outline pass is white, the
// fill pass too but for colour glyphs, and the fill sits `outlinePx` in from the outline's
// top-left corner. Straight alpha, RGBA32.
SdlSurfaceHandle Composite(SDL_Surface& fill, SDL_Surface& outline, const TextKeyView& key) {
  SdlSurfaceHandle out(
      SDL_CreateRGBSurfaceWithFormat(0, outline.w, outline.h, 32, SDL_PIXELFORMAT_RGBA32));
  SdlSurfaceHandle fillRgba(SDL_ConvertSurfaceFormat(&fill, SDL_PIXELFORMAT_RGBA32, 0));
  SdlSurfaceHandle outlineRgba(SDL_ConvertSurfaceFormat(&outline, SDL_PIXELFORMAT_RGBA32, 0));
  // On null, Render shows the plain fill instead, tinted at draw time.
  if (!out || !fillRgba || !outlineRgba) {
    Log(std::string("render: cannot compose outlined text: ") + SDL_GetError());
    return nullptr;
  }
  const auto channelAt = [](const SDL_Surface& s, int x, int y, int channel) -> float {
    // The fill picture is smaller than the outline's, so the margin around it reads as no
    // coverage.
    if (x < 0 || y < 0 || x >= s.w || y >= s.h) return 0;
    return static_cast<const uint8_t*>(s.pixels)[y * s.pitch + x * 4 + channel] / 255.0f;
  };
  const auto alphaAt = [&](const SDL_Surface& s, int x, int y) { return channelAt(s, x, y, 3); };
  const float fr = key.fill.r, fg = key.fill.g, fb = key.fill.b;
  const float orr = key.outline.r, og = key.outline.g, ob = key.outline.b;
  const float outlineAlpha = key.outline.a / 255.0f;
  const int inset = key.outlinePx;
  for (int y = 0; y < out->h; ++y) {
    auto* row = static_cast<uint8_t*>(out->pixels) + y * out->pitch;
    for (int x = 0; x < out->w; ++x) {
      const float f = alphaAt(*fillRgba, x - inset, y - inset);
      // The outline shows only where the fill leaves room. With f = 0.5 under a full, opaque
      // outline, o is 0.5 and a is 1, so a white fill over a black outline gives 127.5, stored as
      // 128.
      const float o = alphaAt(*outlineRgba, x, y) * outlineAlpha * (1 - f);
      const float a = f + o;
      uint8_t* p = row + x * 4;
      // Also keeps the divisions by `a` below from dividing by zero.
      if (a <= 0) {
        p[0] = p[1] = p[2] = p[3] = 0;
        continue;
      }
      // The fill's own colour tints the fill colour: white glyphs take it as it is, glyphs of a
      // colour font (emoji) keep their colours under a white fill.
      const int fx = x - inset, fy = y - inset;
      const float tr = f > 0 ? channelAt(*fillRgba, fx, fy, 0) : 1;
      const float tg = f > 0 ? channelAt(*fillRgba, fx, fy, 1) : 1;
      const float tb = f > 0 ? channelAt(*fillRgba, fx, fy, 2) : 1;
      p[0] = static_cast<uint8_t>(std::lround((fr * tr * f + orr * o) / a));
      p[1] = static_cast<uint8_t>(std::lround((fg * tg * f + og * o) / a));
      p[2] = static_cast<uint8_t>(std::lround((fb * tb * f + ob * o) / a));
      p[3] = static_cast<uint8_t>(std::lround(a * 255));
    }
  }
  return out;
}

}  // namespace

// A stored Key hashes through its View(), so it matches a TextKeyView of the same content and Get
// can look up without copying the string.
size_t SdlTextCache::Hash::operator()(const TextKeyView& k) const {
  return HashLook(k, std::hash<std::string_view>{}(k.text));
}

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, const FontFiles& fonts) : renderer_(renderer) {
  if (TTF_Init() != 0) {
    Log(std::string("render: text disabled, SDL_ttf failed to start: ") + TTF_GetError());
    return;
  }
  ttfStarted_ = true;
  fallback_ = std::make_unique<SdlFontFallback>();
  regular_ = OpenFont(fonts.regular);
  // Both fonts or neither: Get tests regular_ alone, so a missing bold font closes the regular one
  // too and turns text off.
  bold_ = regular_ ? OpenFont(fonts.bold) : nullptr;
  if (!bold_ && regular_) {
    TTF_CloseFont(regular_);
    regular_ = nullptr;
  }
}

SdlTextCache::~SdlTextCache() {
  // Textures go while the renderer still exists, which is why SdlRendererCore drops this cache
  // first. Fonts have to be closed before TTF_Quit.
  images_.clear();
  fallback_.reset();
  if (bold_) TTF_CloseFont(bold_);
  if (regular_) TTF_CloseFont(regular_);
  if (ttfStarted_) TTF_Quit();
}

// The pointer stays valid until Evict removes the entry, as adding others does not move map
// elements. A failed render is stored too, so it is neither retried nor logged again while the
// text stays in use.
const TextImage* SdlTextCache::Get(const TextKeyView& key, uint64_t frame) {
  if (!regular_ || key.text.empty() || key.emPx <= 0) return nullptr;
  auto it = images_.find(key);
  if (it == images_.end()) {
    Key stored{std::string(key.text), key};
    // The view points at the caller's string, which may be gone later; Key::View() puts the owned
    // copy in its place.
    stored.rest.text = {};
    it = images_.emplace(std::move(stored), Render(key)).first;
  }
  it->second.lastUsed = frame;
  return it->second.texture ? &it->second : nullptr;
}

void SdlTextCache::Evict(uint64_t frame, uint64_t maxIdleFrames) {
  // The subtraction is unsigned, so `frame` must not be behind any lastUsed.
  std::erase_if(images_,
                [&](const auto& item) { return frame - item.second.lastUsed > maxIdleFrames; });
}

TextImage SdlTextCache::Render(const TextKeyView& key) {
  ++renders_;
  TTF_Font* font = key.bold ? bold_ : regular_;
  TextImage image;
  image.emPx = key.fit ? FitEm(font, key) : key.emPx;
  // Must follow FitEm, which leaves the font at the last size it tried. This sets the final size
  // that the wrapping test, both passes and the line skip below rely on.
  const SdlTextRuns runs(font, *fallback_, key.text, image.emPx);
  TTF_SetFontWrappedAlign(font, WrappedAlign(key.align));
  // Text from several fonts breaks at its line feeds only; the box shrinks it to fit.
  int fillWrap = !key.fit && runs.singleFont() && key.wrapPx > 0
                     ? std::max(1, key.wrapPx - 2 * key.outlinePx)
                     : 0;
  if (!NeedsWrap(font, key.text, fillWrap)) fillWrap = 0;
  const auto pass = [&](int outlinePx) {
    if (!runs.singleFont()) return runs.Render(outlinePx, key.align);
    // For a 200 px box and a 3 px outline the fill wraps at 194, and the outline pass gets the 6
    // px back for its border.
    const int wrap = fillWrap > 0 && outlinePx > 0 ? fillWrap + 2 * outlinePx : fillWrap;
    return RenderPass(font, key, outlinePx, wrap);
  };
  SdlSurfaceHandle fill = pass(0);
  if (!fill) return image;
  // Wrapping hides the line count, so it is taken from the height: 90 px at a skip of 30 is 3
  // lines.
  image.lines =
      fillWrap > 0
          ? std::max(1, static_cast<int>(std::lround(static_cast<float>(fill->h) /
                                                     static_cast<float>(TTF_FontLineSkip(font)))))
          : runs.lines();
  SdlSurfaceHandle outlined;
  if (key.outlinePx > 0) {
    SdlSurfaceHandle outline = pass(key.outlinePx);
    if (outline) outlined = Composite(*fill, *outline, key);
  }
  SDL_Surface* shown = outlined ? outlined.get() : fill.get();
  image.texture = Upload(shown, key);
  // If the outline could not be made, the image is the white fill and still needs the text's
  // colour.
  image.tinted = !outlined;
  image.width = shown->w;
  image.height = shown->h;
  return image;
}

// The largest size from the key's down to its minimum at which every line fits the box.
int SdlTextCache::FitEm(TTF_Font* font, const TextKeyView& key) {
  // Zero means no limit in that direction; otherwise the outline's border is taken off both sides.
  const int availW = key.wrapPx > 0 ? std::max(1, key.wrapPx - 2 * key.outlinePx) : 0;
  const int availH = key.boxHeightPx > 0 ? std::max(1, key.boxHeightPx - 2 * key.outlinePx) : 0;
  const auto share = [&](int em) {
    const SdlTextRuns runs(font, *fallback_, key.text, em);
    float f = 1;
    if (availW > 0 && runs.width() > 0)
      f = std::min(f, static_cast<float>(availW) / static_cast<float>(runs.width()));
    if (availH > 0 && runs.height() > 0)
      f = std::min(f, static_cast<float>(availH) / static_cast<float>(runs.height()));
    return f;
  };
  // A minimum above the wanted size is lowered to it, which keeps the clamp below in order. Get
  // has already refused sizes below 1.
  const int minEm = std::clamp(key.minEmPx, 1, key.emPx);
  // share gives 1 when everything fits. At 40 px with twice the width available, it gives 0.5 and
  // the search starts at 20, goes up while the next size fits, then down while the current one
  // does not. It stops at the minimum even if the text is still too big.
  const float first = share(key.emPx);
  if (first >= 1) return key.emPx;
  // Glyphs grow about linearly with the size: start from the proportional size, then step.
  int em = std::clamp(static_cast<int>(static_cast<float>(key.emPx) * first), minEm, key.emPx);
  while (em < key.emPx && share(em + 1) >= 1) ++em;
  while (em > minEm && share(em) < 1) --em;
  return em;
}

SdlSurfaceHandle SdlTextCache::RenderPass(TTF_Font* font, const TextKeyView& key, int outlinePx,
                                          int wrapPx) {
  // The outline sticks to the shared font, so it is put back to 0 before anyone measures with it.
  TTF_SetFontOutline(font, outlinePx);
  const std::string text(key.text);
  SdlSurfaceHandle surface(
      TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, wrapPx));
  TTF_SetFontOutline(font, 0);
  if (!surface) Log("render: cannot render text '" + text + "': " + TTF_GetError());
  return surface;
}

SdlTextureHandle SdlTextCache::Upload(SDL_Surface* surface, const TextKeyView& key) {
  SdlTextureHandle texture(SDL_CreateTextureFromSurface(renderer_, surface));
  if (!texture) {
    Log("render: cannot upload text '" + std::string(key.text) + "': " + SDL_GetError());
    return nullptr;
  }
  // Linear scaling matters because the layout may shrink the image or rotate it.
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  return texture;
}

}  // namespace pp
