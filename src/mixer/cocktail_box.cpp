/*
 * Registers the box's picture as a required part; the cocktail schedule sets its sprite.
 */
#include "mixer/cocktail_box.h"

#include "platform/core/class_builder.h"

namespace pp {

PP_DEFINE_COMPONENT(CocktailBox)

void CocktailBox::Describe(ClassBuilder<CocktailBox>& c) {
  c.Field("picture", &CocktailBox::picture).Required();
}

}  // namespace pp
