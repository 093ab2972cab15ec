/*
 * Turns a level into a badge sprite, starts score posts and restores the saved avatar choice, all
 * on fields shared through Modules. CheckNewBadge compares the badge index of the saved level with
 * the one remembered from the last check, then sets the picture directly or triggers the
 * animation. A static initializer at the end hands these operations to the ranking seam and the
 * operation table.
 */
#include "ranking/ranking_ops.h"

#include "platform/components/animator.h"
#include "platform/core/static_builder.h"
#include "platform/log/log.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/image.h"
#include "ranking/avatar_choose.h"
#include "ranking/badge_lookup.h"
#include "ranking/change_badge.h"
#include "ranking/post_score.h"
#include "scene/ranking_seam.h"
#include "state/modules.h"
#include "state/saved_keys.h"

namespace pp {
namespace {

// The play screen's badge object lacks what the badge needs: said once per process and part.
void LogBadgeWiring(bool& said, const char* what) {
  if (said) return;
  said = true;
  Log(std::string("badge: Modules::myBadge has no ") + what + "; the badge is not shown");
}

void ShowBadgeAtOnce(const SpritePtr& badge) {
  GameObject* holder = Modules::myBadge.get();
  auto* changer = holder ? holder->GetComponent<ChangeBadge>() : nullptr;
  Image* picture = changer ? changer->picture.get() : nullptr;
  static bool said = false;
  if (!picture) return LogBadgeWiring(said, "ChangeBadge with its picture");
  picture->SetSprite(badge);
}

void PlayBadgeChange() {
  Animator* animator = Modules::myBadge ? Modules::myBadge->GetComponent<Animator>() : nullptr;
  static bool said = false;
  if (!animator) return LogBadgeWiring(said, "animator");
  animator->SetTrigger("TriPlay");
}

}  // namespace

void RankingOps::CheckNewBadge() {
  // Returning here leaves firstTimeBadge set, so the first check with a filled list still shows
  // its badge without animation.
  if (listLevelBadge.empty()) return;
  // A missing counter is level 0 here, not the usual 1.
  const int index =
      BadgeIndexForLevel(listLevelBadge, PlayerPrefs::GetInt(SavedKeys::kLevCount, 0));
  // With saved indices 2, 2, 3 over three checks, the first sets picture 2 at once, the second
  // does nothing and the third stores 3 and plays the animation.
  if (firstTimeBadge) {
    oldIndexBadge = index;
    ShowBadgeAtOnce(BadgeAt(listLevelBadge, index));
    firstTimeBadge = false;
  }
  if (index == oldIndexBadge) return;
  // The animation's event calls ChangeBadge::ChangeMyBadge, which swaps the picture.
  oldIndexBadge = index;
  PlayBadgeChange();
}

// Only looks the badge up: the remembered index stays as it is, so asking for another level cannot
// start or suppress an animation.
SpritePtr RankingOps::GetBadgeForLevel(int level) {
  if (listLevelBadge.empty()) return nullptr;
  return BadgeAt(listLevelBadge, BadgeIndexForLevel(listLevelBadge, level));
}

Routine RankingOps::PostScore(std::function<void(bool)> CallBack) {
  return PostScoreRoutine(std::move(CallBack), linkPostScore, {requestTime, maxTime});
}

void RankingOps::LoadSavedAvatarChoice() {
  indexAvatar = PlayerPrefs::GetInt(SavedKeys::kIndexAvatar, 1);
  // Any saved value other than 1 counts as 0, so the field holds just 0 or 1.
  useMyAvatar = PlayerPrefs::GetInt(SavedKeys::kUseMyImage, 0) == 1 ? 1 : 0;
}

namespace {
// The comma expression runs both registrations during static initialization and then yields true;
// the constant itself carries no information.
[[maybe_unused]] const bool pp_ranking_ops_installed =
    (RankingSeam::Install({.loadSavedAvatarChoice = &RankingOps::LoadSavedAvatarChoice,
                           .checkNewBadge = &RankingOps::CheckNewBadge,
                           .numberAvatarEntry = &AvatarChoose::NumberEntry}),
     Modules::AddOperations([](StaticBuilder& s) {
       s.Op("CheckNewBadge", &RankingOps::CheckNewBadge);
       s.Op("GetBadgeForLevel", &RankingOps::GetBadgeForLevel);
     }),
     true);
}  // namespace

}  // namespace pp
