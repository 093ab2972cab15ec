#pragma once
// The box that announces a newly reached cocktail entry (Modules::boxCocktail): `picture` shows
// the entry's first cocktail.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"

namespace pp {

class CocktailBox : public Component {
  PP_COMPONENT(CocktailBox)
 public:
  Ref<Image> picture;
};

}  // namespace pp
