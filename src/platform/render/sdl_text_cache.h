#pragma once
// Text rendered by SDL_ttf into textures, kept per (text, size, weight, outline, wrap, alignment)
// so that a steady frame renders no glyphs. Plain text is rendered white and coloured by the
// texture colour mod at draw time, so a colour change costs nothing. Outlined text is one
// picture of the fill over its outline in their colours (part of the key), so that it fades as
// a whole through the alpha mod: a fading fill never shows the outline through itself.
// Characters the bundled fonts lack come from a fallback font (see SdlTextRuns). Text to fit
// is laid out on its own lines only and rendered at the largest size, down to a minimum, at
// which it fits its box.
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/font_files.h"
#include "platform/render/render_types.h"
#include "platform/render/sdl_font_fallback.h"
#include "platform/render/sdl_handles.h"
#include "platform/render/text_look.h"

namespace pp {

// The look's colours are those of outlined text; without an outline they stay zero.
struct TextKeyView : TextLook {
  std::string_view text;
  bool operator==(const TextKeyView&) const = default;
};

// Pixels of one rendered text: white glyphs to tint (`tinted`), or outlined text in its colours.
struct TextImage {
  SdlTextureHandle texture;
  bool tinted = true;
  int width = 0, height = 0;
  int lines = 1;
  int emPx = 0;  // the size it was rendered at
  uint64_t lastUsed = 0;
};

class SdlTextCache {
 public:
  SdlTextCache(SDL_Renderer* renderer, const FontFiles& fonts);
  ~SdlTextCache();
  SdlTextCache(const SdlTextCache&) = delete;
  SdlTextCache& operator=(const SdlTextCache&) = delete;

  // nullptr when the fonts are missing or the text renders to nothing (e.g. empty).
  const TextImage* Get(const TextKeyView& key, uint64_t frame);
  void Evict(uint64_t frame, uint64_t maxIdleFrames);

  uint64_t renders() const { return renders_; }
  size_t size() const { return images_.size(); }

 private:
  struct Key {
    std::string text;
    TextKeyView rest;  // `text` of this view is unused
    TextKeyView View() const {
      TextKeyView v = rest;
      v.text = text;
      return v;
    }
  };
  struct Hash {
    using is_transparent = void;
    size_t operator()(const TextKeyView& k) const;
    size_t operator()(const Key& k) const { return (*this)(k.View()); }
  };
  struct Equal {
    using is_transparent = void;
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
      return ViewOf(a) == ViewOf(b);
    }
    static TextKeyView ViewOf(const TextKeyView& k) { return k; }
    static TextKeyView ViewOf(const Key& k) { return k.View(); }
  };

  TextImage Render(const TextKeyView& key);
  int FitEm(TTF_Font* font, const TextKeyView& key);
  SdlSurfaceHandle RenderPass(TTF_Font* font, const TextKeyView& key, int outlinePx, int wrapPx);
  SdlTextureHandle Upload(SDL_Surface* surface, const TextKeyView& key);

  SDL_Renderer* renderer_;
  bool ttfStarted_ = false;
  TTF_Font* regular_ = nullptr;
  TTF_Font* bold_ = nullptr;
  std::unique_ptr<SdlFontFallback> fallback_;
  std::unordered_map<Key, TextImage, Hash, Equal> images_;
  uint64_t renders_ = 0;
};

}  // namespace pp
