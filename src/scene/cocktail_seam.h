#pragma once
// The cocktail schedule as the game manager reaches it at start-up: the mixer sits above this
// folder, so it installs the operation here when the program starts.
#include <functional>

namespace pp {

class CocktailSeam {
 public:
  static void Install(std::function<void()> updateListCocktailNow);
  static void UpdateListCocktailNow();

 private:
  static std::function<void()>& Installed();
};

}  // namespace pp
