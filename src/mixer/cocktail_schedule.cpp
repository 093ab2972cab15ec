/*
 * Turns the saved level count into the cocktails in use, the box for a newly reached entry and the
 * progress bar. UpdateListCocktailNow rebuilds the list, compares the entry reached with the one
 * in oldIndexFinal to notice a new one, and then sets the bar. CheckShowNewFruits works apart from
 * it and opens the boxes whose row matches the level exactly. Static initialisation hands the
 * update to CocktailSeam and registers both functions as operations.
 */
#include "mixer/cocktail_schedule.h"

#include <algorithm>

#include "mixer/cocktail_bar.h"
#include "mixer/cocktail_box.h"
#include "platform/core/game_object.h"
#include "platform/core/static_builder.h"
#include "platform/core/wiring_log.h"
#include "platform/core/world.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/image.h"
#include "scene/cocktail_seam.h"
#include "scene/game_manager.h"
#include "state/modules.h"
#include "state/saved_keys.h"

namespace pp {

namespace {

// The bar's CocktailBar, or nullptr (logged).
const CocktailBar* Bar() {
  const GameObject* bar = Modules::barCocktail.get();
  const auto* parts = bar ? bar->GetComponent<CocktailBar>() : nullptr;
  if (!parts) LogMissing("cocktail schedule", "a CocktailBar on Modules.barCocktail");
  return parts;
}

SpritePtr FirstPicture(const LevelCocktail& entry) {
  return entry.listCocktail.empty() ? nullptr : entry.listCocktail.front();
}

// Modules::barCocktail must be set, which the caller checks first. A missing picture or fill is
// logged and the other one is still updated.
void ShowBar(SpritePtr next, float progress) {
  if (const CocktailBar* bar = Bar()) {
    if (Image* picture = Required(*bar, bar->next.get(), "next (the next cocktail's picture)"))
      picture->SetSprite(std::move(next));
    if (Image* fill = Required(*bar, bar->fill.get(), "fill (the way to the next cocktail)"))
      fill->SetFillAmount(progress);
  }
  Modules::barCocktail->SetActive(true);
}

}  // namespace

void CocktailSchedule::UpdateListCocktailNow() {
  // Emptied first because the loop appends; without this, each call would add the same cocktails
  // again.
  listCocktailNow = {};
  const int level = PlayerPrefs::GetInt(SavedKeys::kLevCount, 0);
  const auto& schedule = listLevelCocktail;
  int current = 0;
  for (int i = 0; i < static_cast<int>(schedule.size()); ++i) {
    // With entries at levels 0, 5 and 12 and a count of 7, the first two add their cocktails and
    // `current` ends at 1. The entries must be in ascending order of level, since the last match
    // is taken as the entry reached and the one after it as the next goal. When none is reached,
    // `current` stays 0.
    if (schedule[i].level > level) continue;
    listCocktailNow.insert(listCocktailNow.end(), schedule[i].listCocktail.begin(),
                           schedule[i].listCocktail.end());
    current = i;
  }
  // Has to come before the first use of schedule[current], which does not exist in an empty
  // schedule.
  if (schedule.empty()) {
    LogMissing("cocktail schedule", "entries in listLevelCocktail");
    return;
  }
  // The first call only records the entry, so one that was already reached at that point is not
  // announced as new.
  if (firstTime) {
    oldIndexFinal = current;
    firstTime = false;
  }
  if (current != oldIndexFinal) {
    // Recorded before the box is looked up, so a missing box is logged once per new entry and not
    // on every update.
    oldIndexFinal = current;
    const auto* box = boxCocktail ? boxCocktail->GetComponent<CocktailBox>() : nullptr;
    if (Image* picture = box ? box->picture.get() : nullptr) {
      picture->SetSprite(FirstPicture(schedule[current]));
      boxCocktail->SetActive(true);
    } else {
      LogMissing("cocktail schedule", "a CocktailBox with its picture on Modules.boxCocktail");
    }
  }
  // Progress is the share of the way between two entries: from 5 to 12 at level 7 it is (7 - 5) /
  // (12 - 5), about 0.29.
  const int from = schedule[current].level;
  const bool last = current + 1 >= static_cast<int>(schedule.size());
  const int to = last ? from : schedule[current + 1].level;
  cocktailNext = FirstPicture(last ? schedule[current] : schedule[current + 1]);
  // At the last entry the division is 0/0; the bar is hidden then and the value unused.
  processCocktail =
      to == from ? 0.0f : static_cast<float>(level - from) / static_cast<float>(to - from);
  // This function never lowers endProcess again, so the bar stays hidden on later calls too.
  if (to == from) endProcess = true;
  if (!barCocktail) return;
  if (endProcess)
    barCocktail->SetActive(false);
  else
    ShowBar(cocktailNext, processCocktail);
}

void CocktailSchedule::CheckShowNewFruits() {
  const int level = PlayerPrefs::GetInt(SavedKeys::kLevCount, 0);
  // Matches on equality, so a row's box opens only while the count stands at exactly that level,
  // and find_if takes the first such row.
  auto reached = [level](const IndexLevelFruits& row) { return row.level == level; };
  if (auto it = std::find_if(listIndexFruits.begin(), listIndexFruits.end(), reached);
      it != listIndexFruits.end()) {
    if (level == 5) {
      GameManager* gm = World::current()->FindObjectOfType<GameManager>();
      if (gm && gm->RateUsUI)
        gm->RateUsUI->SetActive(true);
      else
        LogMissing("new fruits", "GameManager.RateUsUI");
    }
    if (it->boxShow) it->boxShow->SetActive(true);
  }
  // Searched separately from the fruits, so one level can open a box from each list.
  if (auto it = std::find_if(listIndexBooms.begin(), listIndexBooms.end(), reached);
      it != listIndexBooms.end() && it->boxShow)
    it->boxShow->SetActive(true);
}

namespace {
// Exists for the side effects of its initialiser: the comma expression runs both registrations
// during static initialisation and then yields true.
[[maybe_unused]] const bool pp_cocktail_schedule_installed =
    (CocktailSeam::Install(&CocktailSchedule::UpdateListCocktailNow),
     Modules::AddOperations([](StaticBuilder& s) {
       s.Op("CheckShowNewFruits", &CocktailSchedule::CheckShowNewFruits);
       s.Op("UpdateListCocktailNow", &CocktailSchedule::UpdateListCocktailNow);
     }),
     true);
}  // namespace

}  // namespace pp
