/*
 * Draws an index from 0 to size - 1 at every enable without regard to the last one, so a picture
 * may repeat; an empty list or unset image is logged and changes nothing.
 */
#include "mixer/random_cocktail.h"

#include "platform/core/class_builder.h"
#include "platform/core/wiring_log.h"
#include "platform/time/random.h"
#include "platform/ui/image.h"

namespace pp {

PP_DEFINE_COMPONENT(RandomCocktail)

void RandomCocktail::Describe(ClassBuilder<RandomCocktail>& c) {
  c.Field("listCocktail", &RandomCocktail::listCocktail);
  c.Field("myImage", &RandomCocktail::myImage);
}

void RandomCocktail::OnEnable() {
  if (!myImage || listCocktail.empty()) {
    LogMissing(*this, "myImage and a non-empty listCocktail");
    return;
  }
  myImage->SetSprite(listCocktail[Random::Range(0, static_cast<int>(listCocktail.size()))]);
}

}  // namespace pp
