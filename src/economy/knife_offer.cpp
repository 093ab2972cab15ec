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
namespace {

// The buy box's knife picture: child 0 of its child 2.
Image* OfferedPicture(const CoinScript& counter) {
  const Transform& box = counter.boxBuyKnife->transform();
  if (box.childCount() > 2 && box.GetChild(2)->childCount() > 0)
    if (auto* picture = box.GetChild(2)->GetChild(0)->gameObject()->GetComponent<Image>())
      return picture;
  LogMissing(counter, "an Image at child 0 of child 2 of boxBuyKnife");
  return nullptr;
}

// The buy box's price: a Text on its child 4.
Text* OfferedPrice(const CoinScript& counter) {
  const Transform& box = counter.boxBuyKnife->transform();
  if (box.childCount() > 4)
    if (auto* price = box.GetChild(4)->gameObject()->GetComponent<Text>()) return price;
  LogMissing(counter, "a Text on child 4 of boxBuyKnife (the price)");
  return nullptr;
}

}  // namespace

void OfferAffordableKnife(CoinScript& counter, int balance, std::vector<std::string>& offered) {
  if (!counter.containKnife || !counter.boxBuyKnife) {
    LogMissing(counter, "containKnife and boxBuyKnife");
    return;
  }
  const Transform& grid = counter.containKnife->transform();
  for (int i = 1; i < grid.childCount(); ++i) {
    GameObject& entry = *grid.GetChild(i)->gameObject();
    auto* button = entry.GetComponent<ButtonManager>();
    if (!button) {
      LogMissing(counter, "a ButtonManager on knife entry " + entry.name);
      continue;
    }
    if (button->CheckBought() || button->cost > balance ||
        std::find(offered.begin(), offered.end(), entry.name) != offered.end())
      continue;
    offered.push_back(entry.name);
    Modules::knifeName = entry.name;
    Modules::knifeCost = button->cost;
    if (Text* price = OfferedPrice(counter)) price->SetText(std::to_string(button->cost));
    GameObject* icon = knife_entry::Icon(counter, entry);
    if (Image* picture = OfferedPicture(counter)) {
      if (auto* iconPicture = icon ? icon->GetComponent<Image>() : nullptr)
        picture->SetSprite(iconPicture->sprite);
      ButtonManager::UpdateRotateKnife(icon, picture->gameObject());
    }
    counter.boxBuyKnife->SetActive(true);
    return;
  }
}

}  // namespace pp
