#pragma once
// Turns the sound recipe file into samples, one entry of "sounds" per sound.
#include <string>
#include <vector>

#include "recipe_book.h"

namespace pp::artgen {

struct BakedSound {
  std::string name;
  std::vector<float> samples;  // mono, kSampleRate per second, within -1..1
};

// Raises RecipeError naming the file and entry of the first broken recipe.
std::vector<BakedSound> BakeSounds(const RecipeBook& book);

}  // namespace pp::artgen
