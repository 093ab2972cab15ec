/*
 * Holds the one schedule operation that the mixer installs and runs it on request.
 */
#include "scene/cocktail_seam.h"

#include "state/seam_call.h"

namespace pp {

// A function-local static is built on first use, so Install can run during static initialisation
// whatever the order of the files.
std::function<void()>& CocktailSeam::Installed() {
  static std::function<void()> op;
  return op;
}

void CocktailSeam::Install(std::function<void()> updateListCocktailNow) {
  Installed() = std::move(updateListCocktailNow);
}

void CocktailSeam::UpdateListCocktailNow() {
  CallInstalled(Installed(), "cocktail seam", "UpdateListCocktailNow (the mixer's schedule)");
}

}  // namespace pp
