#pragma once
// One row of the cocktail schedule: from `level` on, the pictures of `listCocktail` may be served.
// The first picture stands for the row on the cocktail bar and in its announcement box.
#include <utility>
#include <vector>

#include "platform/components/asset_traits.h"

namespace pp {

struct LevelCocktail {
  int level = 0;
  std::vector<SpritePtr> listCocktail;

  LevelCocktail() = default;
  LevelCocktail(int levelInput, std::vector<SpritePtr> cocktailInput)
      : level(levelInput), listCocktail(std::move(cocktailInput)) {}

  template <class B>
  static void Describe(B& b) {
    b.Field("level", &LevelCocktail::level);
    b.Field("listCocktail", &LevelCocktail::listCocktail);
  }
};

}  // namespace pp
