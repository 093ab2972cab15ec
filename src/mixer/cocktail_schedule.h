#pragma once
// The cocktail schedule of the level now played (`Modules::listCocktailNow`, the bar towards the
// next cocktail, the box that shows a new one) and the announcement of new fruit and bomb kinds.
// The game manager reaches the schedule through the cocktail seam.
#include "state/modules.h"

namespace pp {

// Operations on the shared state: they read and write its fields by their own names.
class CocktailSchedule : Modules {
 public:
  static void UpdateListCocktailNow();
  static void CheckShowNewFruits();
};

}  // namespace pp
