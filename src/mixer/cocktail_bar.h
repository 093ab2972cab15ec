#pragma once
// The play screen's cocktail bar (Modules::barCocktail): the picture of the next cocktail entry
// and the fill that shows how far the player is towards it.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"

namespace pp {

class CocktailBar : public Component {
  PP_COMPONENT(CocktailBar)
 public:
  Ref<Image> next;
  Ref<Image> fill;
};

}  // namespace pp
