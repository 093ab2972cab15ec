/*
 * Renders the "sounds" entries in file order and stops at the first that fails, so a broken recipe
 * gives an error and no partial list.
 */
#include "sound_baker.h"

#include <set>

#include "synth.h"

namespace pp::artgen {

std::vector<BakedSound> BakeSounds(const RecipeBook& book) {
  std::vector<BakedSound> out;
  std::set<std::string> seen;
  std::vector<Json> entries = book.Entries("sounds");
  for (size_t i = 0; i < entries.size(); ++i) {
    std::string where = book.fileName() + ": sounds[" + std::to_string(i) + "]";
    try {
      // Reading the name first lets later errors say sounds[2] (pop): defined twice.
      BakedSound sound{RequiredString(entries[i], "name"), {}};
      where += " (" + sound.name + ")";
      CheckName(sound.name);
      if (!seen.insert(sound.name).second) throw RecipeError("defined twice");
      sound.samples = Synth::Render(entries[i]);
      out.push_back(std::move(sound));
    } catch (const std::exception& e) {
      throw RecipeError(where + ": " + e.what());
    }
  }
  return out;
}

}  // namespace pp::artgen
