// The shared cocktail schedule and the announcement of new fruit and bomb kinds.
#include "state/modules.h"

namespace pp {

void Modules::UpdateListCocktailNow() {}
void Modules::CheckShowNewFruits() {}

}  // namespace pp
