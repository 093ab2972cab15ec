#pragma once
// Turns the sprite recipe file into finished pictures. Each entry of "sprites" becomes one
// picture; each entry of "fruits" becomes fruit_<kind> plus its two cut halves and carries its
// juice colour. Entries are independent, so they are drawn on several threads; the result keeps
// the file's order and is the same on every run.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "canvas.h"
#include "glyph_source.h"
#include "recipe_book.h"

namespace pp::artgen {

struct BakedSprite {
  std::string name;
  Canvas image;
  Vec2 pivot{0.5f, 0.5f};  // normalised, (0, 0) the lower-left corner
  float ppu = 100;         // pixels per world unit
  std::optional<Color> juice;
  std::vector<uint8_t> png;  // the picture encoded, made on the baking thread
};

class SpriteBaker {
 public:
  SpriteBaker(GlyphSource& glyphs, int threads) : glyphs_(glyphs), threads_(threads) {}

  // Raises RecipeError naming the file and entry of the first broken recipe.
  std::vector<BakedSprite> Bake(const RecipeBook& book);

 private:
  struct Job {
    Json recipe;
    bool fruit;
    std::string where;
  };

  std::vector<BakedSprite> BakeOne(const Job& job);
  BakedSprite BakePicture(const Json& recipe);

  GlyphSource& glyphs_;
  int threads_;
};

}  // namespace pp::artgen
