/*
 * Redraws one shop entry from the saved selection and ownership. An entry without a number or an
 * icon is left alone; a missing image or outline is logged and the rest still runs. The preview is
 * shared by the grid's entries, and only the selected one writes to it.
 */
#include "economy/knife_sel.h"

#include "economy/button_manager.h"
#include "economy/knife_entry.h"
#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/wiring_log.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/outline.h"
#include "state/saved_keys.h"

namespace pp {

namespace {
constexpr Color kOwned{1, 1, 1, 1};
constexpr Color kNotOwned{0, 0, 0, 1};
}  // namespace

PP_DEFINE_COMPONENT(KnifeSel)

void KnifeSel::Describe(ClassBuilder<KnifeSel>& c) {
  c.Op("Check", &KnifeSel::Check);
}

void KnifeSel::OnEnable() {
  Check();
}

void KnifeSel::Check() {
  // Written before ownership is read below, so the default knife shows as owned even on a new
  // save.
  PlayerPrefs::SetInt(SavedKeys::KnifeOwned(0), 1);
  GameObject& entry = *gameObject();
  std::optional<int> knife = knife_entry::Index(*this, entry);
  GameObject* icon = knife_entry::Icon(*this, entry);
  if (!knife || !icon) return;
  auto* picture = icon->GetComponent<Image>();
  if (!picture) LogMissing(*this, "an Image on the knife icon");
  auto* outline = GetComponent<Outline>();
  if (!outline) LogMissing(*this, "an Outline (the selection highlight)");
  // An absent key reads as 0, which selects knife 0.
  const bool selected = PlayerPrefs::GetInt(SavedKeys::kKnifeSel, 0) == *knife;
  if (outline) outline->SetEnabled(selected);
  if (selected)
    if (Image* preview = knife_entry::Preview(*this, entry)) {
      if (picture) preview->SetSprite(picture->sprite);
      ButtonManager::UpdateRotateKnife(icon, preview->gameObject());
    }
  if (picture) picture->SetColor(knife_entry::Owned(*knife) ? kOwned : kNotOwned);
}

}  // namespace pp
