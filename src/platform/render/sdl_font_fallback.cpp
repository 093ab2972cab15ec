/*
 * Finds a system font for a character through fontconfig and opens it with SDL_ttf. FontFor
 * answers from a per-character cache first, starts fontconfig on the first miss, asks for the best
 * match and opens its file. Failures are cached as null at each stage, so a character without a
 * font costs one search.
 */
#include "platform/render/sdl_font_fallback.h"

#include <memory>

#include "platform/log/log.h"

namespace pp {
namespace {

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct CharSetDeleter {
  void operator()(FcCharSet* c) const { FcCharSetDestroy(c); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

}  // namespace

SdlFontFallback::~SdlFontFallback() {
  // byChar_ only borrows these fonts and several characters may share one, so fonts are closed
  // through open_ alone; failed opens left null entries.
  for (auto& [file, font] : open_)
    if (font) TTF_CloseFont(font);
  if (config_) FcConfigDestroy(config_);
}

TTF_Font* SdlFontFallback::FontFor(char32_t cp) {
  if (auto it = byChar_.find(cp); it != byChar_.end()) return it->second;
  if (!Started()) return byChar_[cp] = nullptr;
  TTF_Font*& found = byChar_[cp];
  std::unique_ptr<FcCharSet, CharSetDeleter> chars(FcCharSetCreate());
  Pattern ask(FcPatternCreate());
  if (!chars || !ask || !FcCharSetAddChar(chars.get(), cp)) return found = nullptr;
  FcPatternAddCharSet(ask.get(), FC_CHARSET, chars.get());
  FcPatternAddBool(ask.get(), FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config_, ask.get(), FcMatchPattern);
  FcDefaultSubstitute(ask.get());
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(config_, ask.get(), &result));
  if (!match) return found = nullptr;
  // The best match need not have the character: check before taking it.
  FcCharSet* has = nullptr;
  FcChar8* file = nullptr;
  int index = 0;
  if (FcPatternGetCharSet(match.get(), FC_CHARSET, 0, &has) != FcResultMatch ||
      !FcCharSetHasChar(has, cp) ||
      FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
    return found = nullptr;
  // Picks the face in a file that holds several; index stays 0 when the pattern names none.
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
  TTF_Font* font = Open(reinterpret_cast<const char*>(file), index);
  // SDL_ttf has the last word: a font whose opened face lacks the glyph is refused for this
  // character but stays in open_ for others.
  return found = font && TTF_GlyphIsProvided32(font, cp) ? font : nullptr;
}

// Fontconfig reads its configuration and caches when first asked, not at start-up: most runs
// draw no character the bundled font lacks.
bool SdlFontFallback::Started() {
  if (!tried_) {
    tried_ = true;
    config_ = FcInitLoadConfigAndFonts();
    if (!config_) Log("render: fontconfig failed to start; missing characters show a mark");
  }
  return config_ != nullptr;
}

TTF_Font* SdlFontFallback::Open(const std::string& file, int index) {
  const auto key = std::make_pair(file, index);
  if (auto it = open_.find(key); it != open_.end()) return it->second;
  TTF_Font* font = TTF_OpenFontIndex(file.c_str(), kFontOpenSize, index);
  if (!font) Log("render: cannot open fallback font " + file + ": " + TTF_GetError());
  open_[key] = font;
  return font;
}

}  // namespace pp
