#include "mixer/cocktail_schedule.h"

#include <algorithm>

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

// The Image at `path` (child positions) below `root`, or nullptr (logged).
Image* ImageAt(const Ref<GameObject>& root, std::initializer_list<int> path, const char* what) {
  const Transform* t = root ? &root->transform() : nullptr;
  for (int i : path) t = t && i < t->childCount() ? t->GetChild(i) : nullptr;
  Image* image = t ? t->gameObject()->GetComponent<Image>() : nullptr;
  if (!image) LogMissing("cocktail schedule", what);
  return image;
}

SpritePtr FirstPicture(const LevelCocktail& entry) {
  return entry.listCocktail.empty() ? nullptr : entry.listCocktail.front();
}

void ShowBar(SpritePtr next, float progress) {
  if (Image* picture = ImageAt(Modules::barCocktail, {0}, "the picture at child 0 of barCocktail"))
    picture->SetSprite(std::move(next));
  if (Image* fill = ImageAt(Modules::barCocktail, {1, 0},
                            "the fill at child 0 of child 1 of "
                            "barCocktail"))
    fill->SetFillAmount(progress);
  Modules::barCocktail->SetActive(true);
}

}  // namespace

void CocktailSchedule::UpdateListCocktailNow() {
  listCocktailNow = {};
  const int level = PlayerPrefs::GetInt(SavedKeys::kLevCount, 0);
  const auto& schedule = listLevelCocktail;
  int current = 0;
  for (int i = 0; i < static_cast<int>(schedule.size()); ++i) {
    if (schedule[i].level > level) continue;
    listCocktailNow.insert(listCocktailNow.end(), schedule[i].listCocktail.begin(),
                           schedule[i].listCocktail.end());
    current = i;
  }
  if (schedule.empty()) {
    LogMissing("cocktail schedule", "entries in listLevelCocktail");
    return;
  }
  if (firstTime) {
    oldIndexFinal = current;
    firstTime = false;
  }
  if (current != oldIndexFinal) {
    oldIndexFinal = current;
    if (Image* picture = ImageAt(boxCocktail, {0, 0},
                                 "the picture at child 0 of child 0 of "
                                 "boxCocktail")) {
      picture->SetSprite(FirstPicture(schedule[current]));
      boxCocktail->SetActive(true);
    }
  }
  const int from = schedule[current].level;
  const bool last = current + 1 >= static_cast<int>(schedule.size());
  const int to = last ? from : schedule[current + 1].level;
  cocktailNext = FirstPicture(last ? schedule[current] : schedule[current + 1]);
  // At the last entry the division is 0/0; the bar is hidden then and the value unused.
  processCocktail =
      to == from ? 0.0f : static_cast<float>(level - from) / static_cast<float>(to - from);
  if (to == from) endProcess = true;
  if (!barCocktail) return;
  if (endProcess)
    barCocktail->SetActive(false);
  else
    ShowBar(cocktailNext, processCocktail);
}

void CocktailSchedule::CheckShowNewFruits() {
  const int level = PlayerPrefs::GetInt(SavedKeys::kLevCount, 0);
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
  if (auto it = std::find_if(listIndexBooms.begin(), listIndexBooms.end(), reached);
      it != listIndexBooms.end() && it->boxShow)
    it->boxShow->SetActive(true);
}

namespace {
[[maybe_unused]] const bool pp_cocktail_schedule_installed =
    (CocktailSeam::Install(&CocktailSchedule::UpdateListCocktailNow),
     Modules::AddOperations([](StaticBuilder& s) {
       s.Op("CheckShowNewFruits", &CocktailSchedule::CheckShowNewFruits);
       s.Op("UpdateListCocktailNow", &CocktailSchedule::UpdateListCocktailNow);
     }),
     true);
}  // namespace

}  // namespace pp
