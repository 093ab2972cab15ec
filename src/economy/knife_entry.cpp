/*
 * Resolves the parts of a knife shop entry by two routes: Parts reads the ShopEntry on the entry
 * itself, while ShopParts goes up to the parent and reads its KnifeGrid. Nothing is cached, so an
 * entry moved under another grid reaches that grid's parts from the next call on. A null at either
 * step ends the lookup, so callers must test what they get. Owned stands apart and reads only the
 * saved key.
 */
#include "economy/knife_entry.h"

#include <charconv>
#include <string>

#include "economy/knife_grid.h"
#include "economy/shop_entry.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/wiring_log.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "state/saved_keys.h"

namespace pp::knife_entry {
namespace {

const ShopEntry* Parts(const Component& who, const GameObject& entry) {
  return Required(who, entry.GetComponent<ShopEntry>(), "a ShopEntry on the knife entry");
}

const KnifeGrid* ShopParts(const Component& who, const GameObject& entry) {
  const Transform* grid = entry.transform().parent();
  // An entry without a parent passes nullptr on here, so it is logged in the same way as a parent
  // that has no KnifeGrid.
  return Required(who, grid ? grid->gameObject()->GetComponent<KnifeGrid>() : nullptr,
                  "a KnifeGrid on the knife entry's parent");
}

}  // namespace

std::optional<int> Index(const Component& who, const GameObject& entry) {
  int value = 0;
  const std::string& name = entry.name;
  auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
  // The whole name must be a number that is not negative and fits an int: "12" gives 12, while
  // "12b" stops before its end, "knife" does not parse and "-1" is below zero, so those three are
  // refused.
  if (error != std::errc() || end != name.data() + name.size() || value < 0) {
    LogMissing(who, "a knife number as the entry's name (it is '" + name + "')");
    return std::nullopt;
  }
  return value;
}

GameObject* Icon(const Component& who, const GameObject& entry) {
  const ShopEntry* parts = Parts(who, entry);
  return parts ? Required(who, parts->icon.get(), "the entry's icon") : nullptr;
}

GameObject* PriceTag(const Component& who, const GameObject& entry) {
  const ShopEntry* parts = Parts(who, entry);
  return parts ? Required(who, parts->priceTag.get(), "the entry's priceTag") : nullptr;
}

GameObject* Grid(const Component& who, const GameObject& entry) {
  // The grid object is returned only if it carries a KnifeGrid; having a parent is not enough.
  const KnifeGrid* shop = ShopParts(who, entry);
  return shop ? shop->gameObject() : nullptr;
}

Text* Message(const Component& who, const GameObject& entry) {
  const KnifeGrid* shop = ShopParts(who, entry);
  return shop ? Required(who, shop->message.get(), "the KnifeGrid's message") : nullptr;
}

GameObject* DeductionEffect(const Component& who, const GameObject& entry) {
  const KnifeGrid* shop = ShopParts(who, entry);
  return shop ? Required(who, shop->deductionEffect.get(), "the KnifeGrid's deductionEffect")
              : nullptr;
}

Text* DeductionLabel(const Component& who, const GameObject& entry) {
  const KnifeGrid* shop = ShopParts(who, entry);
  return shop ? Required(who, shop->deductionLabel.get(), "the KnifeGrid's deductionLabel")
              : nullptr;
}

Image* Preview(const Component& who, const GameObject& entry) {
  const KnifeGrid* shop = ShopParts(who, entry);
  return shop ? Required(who, shop->preview.get(), "the KnifeGrid's preview") : nullptr;
}

bool Owned(int knife) {
  // A key that was never written reads as 0 and so counts as not owned.
  return PlayerPrefs::GetInt(SavedKeys::KnifeOwned(knife), 0) == 1;
}

}  // namespace pp::knife_entry
