#pragma once
// A picture that shows a random cocktail of its own list each time its object is enabled.
#include <vector>

#include "platform/components/asset_traits.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pp {

class Image;

class RandomCocktail : public Component {
  PP_COMPONENT(RandomCocktail)
 public:
  std::vector<SpritePtr> listCocktail;
  Ref<Image> myImage;

  void OnEnable() override;
};

}  // namespace pp
