#pragma once
// On the knife shop's grid, the parent of its entries: the shop's parts every entry reaches, the
// message, the coin-deduction effect with its label, and the preview of the knife in hand. The
// grid's own AudioSource is the buy sound.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pp {

class Image;
class Text;

class KnifeGrid : public Component {
  PP_COMPONENT(KnifeGrid)
 public:
  Ref<Text> message;
  Ref<GameObject> deductionEffect;  // played by name ("ReductCoinPlay") where a knife is bought
  Ref<Text> deductionLabel;         // "-PRICE"
  Ref<Image> preview;
};

}  // namespace pp
