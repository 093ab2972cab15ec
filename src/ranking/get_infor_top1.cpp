/*
 * Fills the top-player widget from saved local values first and from the server later. Start shows
 * the local values and calls CallReload, which posts this player's entry; CallBack goes on to
 * GetScore only when the post succeeded. LeadBoard writes the same name and avatar when it fills
 * the first row of a list, so this class is not their only writer.
 */
#include "ranking/get_infor_top1.h"

#include <utility>
#include <vector>

#include "platform/core/class_builder.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ranking/avatar_download.h"
#include "ranking/badge_lookup.h"
#include "ranking/ranking_ops.h"
#include "ranking/ranking_scene.h"
#include "ranking/score_requests.h"
#include "state/modules.h"
#include "state/saved_keys.h"

namespace pp {

PP_DEFINE_COMPONENT(GetInforTop1)

void GetInforTop1::Describe(ClassBuilder<GetInforTop1>& c) {
  c.Field("nameTop", &GetInforTop1::nameTop);
  c.Field("avatarTop", &GetInforTop1::avatarTop);
  c.Field("bagdeTop", &GetInforTop1::bagdeTop);
  c.Op("CallReload", &GetInforTop1::CallReload);
  c.Op("CallBack", &GetInforTop1::CallBack);
}

void GetInforTop1::Start() {
  if (nameTop)
    nameTop->SetText(PlayerPrefs::GetString(SavedKeys::kYourName, SavedKeys::kDefaultName));
  if (avatarTop)
    if (SpritePtr own = SavedOwnAvatar(BuiltInAvatars(*this))) avatarTop->SetSprite(std::move(own));
  if (bagdeTop) bagdeTop->SetSprite(BadgeAt(Modules::listLevelBadge, Modules::oldIndexBadge));
  CallReload();
}

void GetInforTop1::CallReload() {
  StartCoroutine(RankingOps::PostScore([this](bool result) { CallBack(result); }));
}

void GetInforTop1::CallBack(bool result) {
  // After a failed post nothing more is asked, and the player's own values stay on show.
  if (result) StartCoroutine(GetScore());
}

Routine GetInforTop1::GetScore() {
  return GetScoresRoutine(Modules::linkGetScores, TopPlayerQuery(), SharedRequestTiming(),
                          [this](const std::vector<ScoreRow>& rows) {
                            // With no rows the loop does nothing and the placeholders remain.
                            for (const ScoreRow& row : rows) {
                              if (nameTop) nameTop->SetText(row.name);
                              if (bagdeTop)
                                bagdeTop->SetSprite(RankingOps::GetBadgeForLevel(row.score));
                              const EntryAvatar avatar = RankingEntryAvatar(
                                  row.avatarIndex, row.deviceId, BuiltInAvatars(*this));
                              // A picture address starts a download and leaves the present sprite
                              // up meanwhile; with neither an address nor a built-in sprite the
                              // avatar stays as it is.
                              if (!avatar.pictureUrl.empty())
                                StartCoroutine(LoadTopAvatar(avatar.pictureUrl));
                              else if (avatar.builtIn && avatarTop)
                                avatarTop->SetSprite(avatar.builtIn);
                            }
                          });
}

Routine GetInforTop1::LoadTopAvatar(std::string url) {
  return DownloadAvatarRoutine(std::move(url), avatarTop);
}

}  // namespace pp
