/*
 * Registers the bar's two images by name, both required; the cocktail schedule fills them in.
 */
#include "mixer/cocktail_bar.h"

#include "platform/core/class_builder.h"

namespace pp {

PP_DEFINE_COMPONENT(CocktailBar)

void CocktailBar::Describe(ClassBuilder<CocktailBar>& c) {
  c.Field("next", &CocktailBar::next).Required();
  c.Field("fill", &CocktailBar::fill).Required();
}

}  // namespace pp
