#include "targets/random_fruits.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/class_builder.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/store/player_prefs.h"
#include "platform/time/random.h"
#include "state/modules.h"
#include "state/saved_keys.h"

namespace pp {

namespace {

constexpr int kBombOneIn = 5;  // a slot that may hold a bomb holds one one time in five
constexpr int kBombKinds = 2;  // the plain bomb (kind 0) and the gold one (kind 1)
constexpr int kGoldOneIn = 4;  // one bomb in four is the gold one

// The level from which `kind` may be drawn: its first row's, or 0 for a kind without a row.
int UnlockLevel(const std::vector<IndexLevelFruits>& table, int kind) {
  for (const IndexLevelFruits& row : table)
    if (row.index == kind) return row.level;
  return 0;
}

bool AnyUnlocked(const std::vector<IndexLevelFruits>& table, int kinds, int level) {
  for (int k = 0; k < kinds; ++k)
    if (level >= UnlockLevel(table, k)) return true;
  return false;
}

// Draws `kind` (when -1) and draws again while it is locked at `level`; `draw` yields kinds
// 0 .. kinds - 1. False when none of those is unlocked, so a table that locks every kind cannot
// loop for ever.
bool ChooseKind(int& kind, int kinds, const std::vector<IndexLevelFruits>& table, int level,
                const std::function<int()>& draw) {
  if (!AnyUnlocked(table, kinds, level)) return false;
  if (kind == -1) kind = draw();
  while (level < UnlockLevel(table, kind)) kind = draw();
  return true;
}

// Spawns template `kind` as the slot's child; nullptr when there is nothing to spawn.
GameObject* Spawn(GameObject& slot, int kind, const std::vector<Ref<GameObject>>& templates,
                  const char* what) {
  if (kind < 0 || kind >= static_cast<int>(templates.size()) || !templates[kind]) {
    Log(std::string("Slot ") + slot.name + ": no " + what + " template for kind " +
        std::to_string(kind));
    return nullptr;
  }
  return World::current()->Instantiate(*templates[kind], &slot);
}

}  // namespace

PP_DEFINE_COMPONENT(RandomFruits)

void RandomFruits::Describe(ClassBuilder<RandomFruits>& c) {
  c.Field("indexFruits", &RandomFruits::indexFruits);
  c.Field("haveBoom", &RandomFruits::haveBoom);
  c.Op("CreateFruits", &RandomFruits::CreateFruits);
  c.Op("CreateBooms", &RandomFruits::CreateBooms);
}

void RandomFruits::Start() {
  if (haveBoom && Random::Range(0, kBombOneIn) == 0)
    CreateBooms();
  else
    CreateFruits();
}

void RandomFruits::CreateFruits() {
  const int level = PlayerPrefs::GetInt(SavedKeys::kLevCount, 0);
  const auto& list = Modules::listFriuts;
  const int kinds = static_cast<int>(list.size());
  const auto draw = [kinds] { return Random::Range(0, kinds); };
  if (!ChooseKind(indexFruits, kinds, Modules::listIndexFruits, level, draw)) {
    Log("Slot " + gameObject()->name + ": no fruit kind is unlocked at level " +
        std::to_string(level));
    return;
  }
  content.value = Spawn(*gameObject(), indexFruits, list, "fruit");
  if (content.value) ++Modules::TotalFruit;
}

void RandomFruits::CreateBooms() {
  const int level = PlayerPrefs::GetInt(SavedKeys::kLevCount, 0);
  const auto draw = [] { return Random::Range(0, kGoldOneIn) == 0 ? 1 : 0; };
  const int kinds = std::min(kBombKinds, static_cast<int>(Modules::listBooms.size()));
  if (!ChooseKind(indexFruits, kinds, Modules::listIndexBooms, level, draw)) {
    Log("Slot " + gameObject()->name + ": no bomb kind is unlocked at level " +
        std::to_string(level));
    return;
  }
  content.value = Spawn(*gameObject(), indexFruits, Modules::listBooms, "bomb");
}

}  // namespace pp
