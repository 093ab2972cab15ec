/*
 * Walks the grid's children in order, notes the first knife that fits in Modules, fills in the buy
 * box and opens it. The scan ends there, so one call offers at most one knife, and the next one
 * has to wait for another call.
 */
#include "economy/knife_offer.h"

#include <algorithm>

#include "economy/button_manager.h"
#include "economy/coin_script.h"
#include "economy/knife_entry.h"
#include "platform/core/game_object.h"
#include "platform/core/wiring_log.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "state/modules.h"

namespace pp {

void OfferAffordableKnife(CoinScript& counter, int balance, std::vector<std::string>& offered) {
  if (!counter.containKnife || !counter.boxBuyKnife) {
    LogMissing(counter, "containKnife and boxBuyKnife");
    return;
  }
  const Transform& grid = counter.containKnife->transform();
  for (Transform* child : grid.children()) {
    GameObject& entry = *child->gameObject();
    auto* button = entry.GetComponent<ButtonManager>();
    if (!button) {
      LogMissing(counter, "a ButtonManager on knife entry " + entry.name);
      continue;
    }
    // With a balance of 50 and entries priced 0, 80 and 40, the first is passed over as free, the
    // second as too dear, and the third is offered unless it is owned or was offered before.
    if (button->cost <= 0 || button->CheckBought() || button->cost > balance ||
        std::find(offered.begin(), offered.end(), entry.name) != offered.end())
      continue;
    // Noted before the price and picture are looked up, since the box opens even when one of them
    // is missing.
    offered.push_back(entry.name);
    Modules::knifeName = entry.name;
    Modules::knifeCost = button->cost;
    if (Text* price = Required(counter, counter.offeredPrice.get(), "offeredPrice"))
      price->SetText(std::to_string(button->cost));
    GameObject* icon = knife_entry::Icon(counter, entry);
    if (Image* picture = Required(counter, counter.offeredPicture.get(), "offeredPicture")) {
      if (auto* iconPicture = icon ? icon->GetComponent<Image>() : nullptr)
        picture->SetSprite(iconPicture->sprite);
      ButtonManager::UpdateRotateKnife(icon, picture->gameObject());
    }
    counter.boxBuyKnife->SetActive(true);
    return;
  }
}

}  // namespace pp
