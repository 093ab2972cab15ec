/*
 * Turns UTF-8 strings into canvases through SDL_ttf. Emoji and Text take the mutex, get an open
 * font from the cache in Font, and let Render draw the string and copy its pixels out of SDL.
 * Failures are thrown as RecipeError.
 */
#include "glyph_source.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "recipe_json.h"

namespace pp::artgen {

GlyphSource::GlyphSource(std::string emojiFont, std::string fontDir)
    : emojiFont_(std::move(emojiFont)), fontDir_(std::move(fontDir)) {
  if (TTF_Init() != 0) throw RecipeError(std::string("cannot start SDL_ttf: ") + TTF_GetError());
}

GlyphSource::~GlyphSource() {
  // Fonts must be closed before TTF_Quit shuts the library down.
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  TTF_Quit();
}

// Must be called with mutex_ held, since it changes fonts_ without locking. The cache owns the
// returned font, so callers must not close it. A failed open stores nothing.
TTF_Font* GlyphSource::Font(const std::string& file, int size) {
  auto key = std::make_pair(file, size);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(file.c_str(), size);
  if (!font) throw RecipeError("cannot open font " + file + ": " + TTF_GetError());
  fonts_[key] = font;
  return font;
}

Canvas GlyphSource::Render(TTF_Font* font, const std::string& utf8) {
  SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (!drawn) throw RecipeError("cannot draw \"" + utf8 + "\": " + TTF_GetError());
  // RGBA32 fixes the byte order as R, G, B, A on any machine, and the pitch is passed on because
  // SDL may pad rows.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(drawn);
  if (!rgba) throw RecipeError(std::string("cannot convert a glyph: ") + SDL_GetError());
  Canvas out =
      Canvas::FromRgba8(static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch);
  SDL_FreeSurface(rgba);
  return out;
}

Canvas GlyphSource::Emoji(const std::string& utf8) {
  std::lock_guard lock(mutex_);
  // The colour font has one bitmap strike; any requested size gives the same pixels.
  return Render(Font(emojiFont_, 109), utf8);
}

Canvas GlyphSource::Text(const std::string& utf8, const std::string& face, int pixelSize) {
  if (face.empty() || face.find('/') != std::string::npos || face.find("..") != std::string::npos)
    throw RecipeError("bad font name \"" + face + "\"");
  if (pixelSize < 4 || pixelSize > 512) throw RecipeError("font size must be 4..512");
  std::lock_guard lock(mutex_);
  return Render(Font(fontDir_ + "/" + face + ".ttf", pixelSize), utf8);
}

}  // namespace pp::artgen
