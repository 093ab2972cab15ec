/*
 * Runs one refresh as a chain in which each step starts the next: CallReload resets the rank text
 * and starts the post, CallBack turns an accepted post into a fetch, and the fetched entry fills
 * the rank. reloadIcon is shared state, set by CallReload and read when the entry arrives, to
 * decide whether the avatar changes too. A step that fails simply ends the chain, so the widget
 * keeps what it showed by then.
 */
#include "ranking/mine_rank_controller.h"

#include <optional>
#include <utility>

#include "platform/core/class_builder.h"
#include "platform/core/wiring_log.h"
#include "platform/device/device.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ranking/avatar_download.h"
#include "ranking/name_prompt.h"
#include "ranking/rank_display.h"
#include "ranking/ranking_ops.h"
#include "ranking/ranking_scene.h"
#include "ranking/score_requests.h"
#include "state/modules.h"

namespace pp {

PP_DEFINE_COMPONENT(MineRankController)

void MineRankController::Describe(ClassBuilder<MineRankController>& c) {
  c.Field("myAvatar", &MineRankController::myAvatar);
  c.Field("myRank", &MineRankController::myRank);
  c.Field("reloadIcon", &MineRankController::reloadIcon);
  c.Op("CallReload", &MineRankController::CallReload);
  c.Op("CallBack", &MineRankController::CallBack);
}

void MineRankController::CallReload(bool reloadAvatar) {
  reloadIcon = reloadAvatar;
  if (myRank)
    myRank->SetText("???");
  else
    LogMissing(*this, "myRank (the rank text)");
  if (reloadIcon) {
    if (SpritePtr own = SavedOwnAvatar(BuiltInAvatars(*this)); own && myAvatar)
      myAvatar->SetSprite(std::move(own));
  }
  // The post after a level asks a player still without a name first, and goes on once answered.
  if (!reloadAvatar && NamePrompt::AskFirst(*world(), [this] { CallReload(false); })) return;
  // A call resumed by the prompt gets here because the prompt records its answer before running
  // the stored step, so AskFirst returns false this time.
  StartCoroutine(RankingOps::PostScore([this](bool result) { CallBack(result); }));
}

void MineRankController::CallBack(bool result) {
  if (result) StartCoroutine(GetMyScore());
}

Routine MineRankController::GetMyScore() {
  return GetMyScoreRoutine(Modules::linkGetMyScore, Device::deviceUniqueIdentifier(),
                           SharedRequestTiming(), [this](std::optional<MyScoreRow> entry) {
                             if (!entry) return;
                             if (myRank) myRank->SetText(WidgetRankText(entry->rank));
                             if (!reloadIcon) return;
                             // A picture address wins over a built-in sprite; with neither, the
                             // avatar put up by CallReload stays.
                             const EntryAvatar avatar = RankingEntryAvatar(
                                 entry->avatarIndex, Device::deviceUniqueIdentifier(),
                                 BuiltInAvatars(*this));
                             if (!avatar.pictureUrl.empty())
                               StartCoroutine(LoadMyAvatar(avatar.pictureUrl));
                             else if (avatar.builtIn && myAvatar)
                               myAvatar->SetSprite(avatar.builtIn);
                           });
}

Routine MineRankController::LoadMyAvatar(std::string url) {
  return DownloadAvatarRoutine(std::move(url), myAvatar);
}

}  // namespace pp
