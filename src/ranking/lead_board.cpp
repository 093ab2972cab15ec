/*
 * Runs the leaderboard screen: opening and retrying, the own entry, four lists of rows and the
 * profile editor. CallStart shows saved values, posts the own entry and starts a timer; when the
 * post succeeds, CallBack starts five independent loads whose answers may come in any order. Two
 * kinds of counter keep late work out: opening_ for a whole opening, fills_ for the rows and
 * pictures of one tier. Tier D alone moves the screen between loading and list as rows arrive.
 * Saving in the editor leads back to CallStart, so the new profile is posted and loaded again.
 */
#include "ranking/lead_board.h"

#include <optional>
#include <string_view>
#include <utility>

#include "platform/components/animator.h"
#include "platform/core/class_builder.h"
#include "platform/core/input.h"
#include "platform/core/wiring_log.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/log/log.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "ranking/avatar_choose.h"
#include "ranking/avatar_download.h"
#include "ranking/badge_lookup.h"
#include "ranking/board_knife.h"
#include "ranking/board_list.h"
#include "ranking/device_transfer.h"
#include "ranking/find_me_link.h"
#include "ranking/gallery_browser_panel.h"
#include "ranking/get_infor_top1.h"
#include "ranking/mine_rank_controller.h"
#include "ranking/name_prompt.h"
#include "ranking/profile_name.h"
#include "ranking/rank_display.h"
#include "ranking/ranking_ops.h"
#include "ranking/ranking_scene.h"
#include "ranking/score_list_scroll.h"
#include "scene/game_manager.h"
#include "state/modules.h"
#include "state/saved_keys.h"

namespace pp {
namespace {

// Looks at direct children only; the first with the name wins, and nullptr means there is none.
GameObject* ChildNamed(GameObject& o, std::string_view name) {
  for (Transform* c : o.transform().children())
    if (c->gameObject()->name == name) return c->gameObject();
  return nullptr;
}

// Accepts a null object, so lookups through optional scene references can be chained without a
// check at each step.
template <class T>
T* ComponentOf(GameObject* o) {
  return o ? o->GetComponent<T>() : nullptr;
}

void SetSprite(GameObject* o, SpritePtr sprite) {
  if (Image* i = ComponentOf<Image>(o)) i->SetSprite(std::move(sprite));
}

GameObject* ObjectOf(const Component* c) {
  return c ? c->gameObject() : nullptr;
}

}  // namespace

PP_DEFINE_COMPONENT(LeadBoard)

void LeadBoard::Describe(ClassBuilder<LeadBoard>& c) {
  c.Field("loadingCicle", &LeadBoard::loadingCicle);
  c.Field("unreachablePanel", &LeadBoard::unreachablePanel);
  c.Field("answerWait", &LeadBoard::answerWait);
  c.Field("listScoreParent", &LeadBoard::listScoreParent);
  c.Field("listScoreA", &LeadBoard::listScoreA);
  c.Field("listScoreB", &LeadBoard::listScoreB);
  c.Field("listScoreC", &LeadBoard::listScoreC);
  c.Field("listScoreD", &LeadBoard::listScoreD);
  c.Field("butSave", &LeadBoard::butSave);
  c.Field("butExit", &LeadBoard::butExit);
  c.Field("myInput", &LeadBoard::myInput);
  c.Field("myIndex", &LeadBoard::myIndex).Required();
  c.Field("myName", &LeadBoard::myName).Required();
  c.Field("myScore", &LeadBoard::myScore).Required();
  c.Field("myBadge", &LeadBoard::myBadge).Required();
  c.Field("myAvatar", &LeadBoard::myAvatar).Required();
  c.Field("containMyAvatar", &LeadBoard::containMyAvatar);
  c.Field("myFirstPlace", &LeadBoard::myFirstPlace).Required();
  c.Field("myOrdinary", &LeadBoard::myOrdinary).Required();
  c.Field("containWeapon", &LeadBoard::containWeapon);
  c.Field("avatarTop", &LeadBoard::avatarTop);
  c.Field("gm", &LeadBoard::gm);
  c.Field("listAvatarPlayerA", &LeadBoard::listAvatarPlayerA);
  c.Field("listAvatarPlayerB", &LeadBoard::listAvatarPlayerB);
  c.Field("listAvatarPlayerC", &LeadBoard::listAvatarPlayerC);
  c.Field("listAvatarPlayerD", &LeadBoard::listAvatarPlayerD);
  c.Field("editing", &LeadBoard::editing);
  c.Field("selectAvatar", &LeadBoard::selectAvatar);
  c.Field("butEdit", &LeadBoard::butEdit);
  c.Field("butFindMe", &LeadBoard::butFindMe);
  c.Op("CallStart", &LeadBoard::CallStart);
  c.Op("CallBack", &LeadBoard::CallBack);
  c.Op("GetWeaponFollowName", &LeadBoard::GetWeaponFollowName);
  c.Op("ButtonRetryClick", &LeadBoard::ButtonRetryClick);
  c.Op("ButtonEditClick", &LeadBoard::ButtonEditClick);
  c.Op("ButtonSaveClick", &LeadBoard::ButtonSaveClick);
  c.Op("ButtonExitClick", &LeadBoard::ButtonExitClick);
  c.Op("ButtonCloseClick", &LeadBoard::ButtonCloseClick);
  c.Op("ButtonFindMeClick", &LeadBoard::ButtonFindMeClick);
}

void LeadBoard::Update() {
  if (editing && myInput) {
    // The field is rewritten only when the filtered text differs, so an accepted name is not set
    // again every frame.
    const std::string shown = ShownProfileName(myInput->text);
    if (shown != myInput->text) myInput->SetText(shown);
  }
  if (!Input::GetKeyDown(KeyCode::Escape)) return;
  // The key is left unconsumed here, so the box on top can still act on it whichever of the two
  // updates first.
  if (GalleryBrowserPanel::AnyOpen() || NamePrompt::AnyUp(*world()) ||
      DeviceTransfer::AnyUp(*world()))
    return;  // the box above takes the back key first
  Input::ConsumeBackKey();
  // While editing, the first press only leaves the editor; it takes a second one to close the
  // board.
  if (editing)
    ButtonExitClick();
  else
    ButtonCloseClick();
}

// ---- Opening and the refresh chain ----

void LeadBoard::CallStart() {
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
  // A player still without a name is asked first; the board opens once it is answered.
  if (NamePrompt::AskFirst(*world(), [this] { CallStart(); })) return;
  HideEditorControls();
  // Shown only where the score server's page can be named.
  SetActive(butFindMe.get(), !OwnPageLink().empty());
  // The saved name, level and badge stand in until the server answers. The rank has no saved
  // value, hence the question mark.
  if (Text* rank = Required(*this, myIndex.get(), "myIndex")) rank->SetText("?");
  if (Text* name = Required(*this, myName.get(), "myName"))
    name->SetText(PlayerPrefs::GetString(SavedKeys::kYourName, SavedKeys::kDefaultName));
  if (Text* score = Required(*this, myScore.get(), "myScore"))
    score->SetText(std::to_string(PlayerPrefs::GetInt(SavedKeys::kLevCount, 1)));
  if (Image* badge = Required(*this, myBadge.get(), "myBadge"))
    badge->SetSprite(BadgeAt(Modules::listLevelBadge, Modules::oldIndexBadge));
  // Looked up before the widget code below, which needs it; FrameSprite and ShowOwnEntry use it
  // later too.
  gm = FindGameManager(*this);
  if (SpritePtr own = SavedOwnAvatar(BuiltInAvatars(*this)); own && myAvatar)
    myAvatar->SetSprite(std::move(own));
  if (MineRankController* widget =
          gm ? ComponentOf<MineRankController>(gm->mineRankBar.get()) : nullptr) {
    // The widget copies the sprite myAvatar has now, so both show the same picture even when no
    // saved avatar was found.
    if (myAvatar && widget->myAvatar) widget->myAvatar->SetSprite(myAvatar->sprite);
    if (widget->myRank) widget->myRank->SetText("???");
  } else {
    LogMissing(*this, "the own-rank widget (MineRankController on the game manager's mineRankBar)");
  }
  // The message must be hidden before ShowLoading, which keeps the loading circle off while the
  // message is active.
  SetActive(unreachablePanel.get(), false);
  ShowLoading(true);
  editing = false;
  SetActive(selectAvatar.get(), false);
  // Each opening gets its own number. If RETRY raises opening_ from 1 to 2, a late post result or
  // timer of opening 1 no longer matches and is dropped.
  const int opening = ++opening_;
  reached_ = false;
  // Every opening posts and loads, whichever avatar the player uses.
  StartCoroutine(RankingOps::PostScore([this, opening](bool result) {
    if (opening == opening_) CallBack(result);
  }));
  // The timer starts together with the post, so answerWait covers the post and the loads after it
  // as one span.
  StartCoroutine(GiveUpWaiting(opening));
}

void LeadBoard::ButtonRetryClick() {
  CallStart();
}

Routine LeadBoard::GiveUpWaiting(int opening) {
  co_await WaitForSeconds(answerWait);
  // reached_ is set by an own entry or a non-empty tier, not by the post. A successful post
  // followed by no such answer therefore still ends in the retry message.
  if (opening == opening_ && !reached_) ShowUnreachable();
}

void LeadBoard::MarkReached() {
  // Set even when no message is up: this is what keeps the timer from showing one later.
  reached_ = true;
  if (!unreachablePanel || !unreachablePanel->activeSelf()) return;
  // A late answer: the screen goes back to loading until its rows are in.
  unreachablePanel->SetActive(false);
  ShowLoading(true);
}

void LeadBoard::ShowUnreachable() {
  if (!unreachablePanel) LogMissing(*this, "unreachablePanel (the message with RETRY)");
  Log("leaderboard: the score server did not answer; showing the retry message");
  SetActive(loadingCicle.get(), false);
  SetActive(listScoreParent.get(), false);
  SetActive(unreachablePanel.get(), true);
}

void LeadBoard::CallBack(bool result) {
  // A failed post ends the chain. The timer of this opening may call ShowUnreachable once more,
  // which only sets the same states again.
  if (!result) return ShowUnreachable();
  StartCoroutine(GetMyScore());
  StartCoroutine(GetScoreD());
  StartCoroutine(GetScoreC());
  StartCoroutine(GetScoreB());
  StartCoroutine(GetScoreA());
}

void LeadBoard::ShowLoading(bool loading) {
  // The retry message, while up, stands in for the loading state.
  const bool unreachable = unreachablePanel && unreachablePanel->activeSelf();
  SetActive(loadingCicle.get(), loading && !unreachable);
  // The list is hidden whenever loading is asked for, even if the message keeps the circle from
  // showing.
  SetActive(listScoreParent.get(), !loading);
}

// ---- The own entry ----

Routine LeadBoard::GetMyScore() {
  return GetMyScoreRoutine(Modules::linkGetMyScore, Device::deviceUniqueIdentifier(),
                           SharedRequestTiming(), [this](std::optional<MyScoreRow> entry) {
                             // Without an entry the saved values stay, and the answer does not
                             // count as reaching the server.
                             if (!entry) return;
                             MarkReached();
                             ShowOwnEntry(*entry);
                           });
}

SpritePtr LeadBoard::FrameSprite(int place) const {
  // Without a game manager there is no frame at all; with one, a place that has no frame of its
  // own gets bgOther.
  const GameManager* g = gm.get();
  if (!g) return nullptr;
  switch (RankFrameFor(place).sprite) {
    case RankFrameSprite::Top1:
      return g->bgTop1;
    case RankFrameSprite::Top2:
      return g->bgTop2;
    case RankFrameSprite::Top3:
      return g->bgTop3;
    case RankFrameSprite::Top4:
      return g->bgTop4;
    case RankFrameSprite::Other:
      break;
  }
  return g->bgOther;
}

void LeadBoard::ShowOwnEntry(const MyScoreRow& entry) {
  const int r = entry.rank;
  if (Text* rank = Required(*this, myIndex.get(), "myIndex")) rank->SetText(BoardRankText(r));
  // The frame sprite and the two place markers hang together: without containMyAvatar neither
  // marker is touched.
  if (GameObject* frame = containMyAvatar.get()) {
    const RankFrame f = RankFrameFor(r);
    SetSprite(frame, FrameSprite(r));
    SetActive(Required(*this, myFirstPlace.get(), "myFirstPlace"), f.firstPlace);
    SetActive(Required(*this, myOrdinary.get(), "myOrdinary"), f.ordinary);
  }
  MineRankController* widget =
      gm ? ComponentOf<MineRankController>(gm->mineRankBar.get()) : nullptr;
  if (widget && widget->myRank) widget->myRank->SetText(WidgetRankText(r));
  if (Text* name = Required(*this, myName.get(), "myName")) name->SetText(entry.name);
  if (Text* score = Required(*this, myScore.get(), "myScore"))
    score->SetText(std::to_string(entry.score));
  // The badge is worked out from the score of this entry, not from the saved badge index used at
  // opening, so number and badge agree.
  if (Image* badge = Required(*this, myBadge.get(), "myBadge"))
    badge->SetSprite(RankingOps::GetBadgeForLevel(entry.score));
  const EntryAvatar avatar = RankingEntryAvatar(entry.avatarIndex, Device::deviceUniqueIdentifier(),
                                                BuiltInAvatars(*this));
  // A picture address wins and is downloaded, with the current sprite left up until it arrives. A
  // built-in sprite goes to the board and the widget at once; with neither, both stay unchanged.
  if (!avatar.pictureUrl.empty()) {
    StartCoroutine(LoadMyAvatar(avatar.pictureUrl));
  } else if (avatar.builtIn) {
    if (myAvatar) myAvatar->SetSprite(avatar.builtIn);
    if (widget && widget->myAvatar) widget->myAvatar->SetSprite(avatar.builtIn);
  }
}

Routine LeadBoard::LoadMyAvatar(std::string url) {
  return DownloadAvatarRoutine(std::move(url), [this](SpritePtr sprite, const TexturePtr&) {
    if (myAvatar) myAvatar->SetSprite(sprite);
    // The widget is looked up when the picture arrives rather than when the download starts, since
    // the scene may have changed in between. It comes last, so the sprite can be moved into it.
    MineRankController* widget =
        gm ? ComponentOf<MineRankController>(gm->mineRankBar.get()) : nullptr;
    if (widget && widget->myAvatar) widget->myAvatar->SetSprite(std::move(sprite));
  });
}

// ---- The four tiers ----

GameObject* LeadBoard::ListOf(ScoreTier tier) const {
  switch (tier) {
    case ScoreTier::A:
      return listScoreA.get();
    case ScoreTier::B:
      return listScoreB.get();
    case ScoreTier::C:
      return listScoreC.get();
    case ScoreTier::D:
      break;
  }
  return listScoreD.get();
}

// The textures of a tier's downloaded avatars, one slot per row. The slot number is the row's
// index in the list.
std::vector<TexturePtr>& LeadBoard::TexturesOf(ScoreTier tier) {
  switch (tier) {
    case ScoreTier::A:
      return listAvatarPlayerA;
    case ScoreTier::B:
      return listAvatarPlayerB;
    case ScoreTier::C:
      return listAvatarPlayerC;
    case ScoreTier::D:
      break;
  }
  return listAvatarPlayerD;
}

Routine LeadBoard::GetScoreA() {
  return GetScore(ScoreTier::A);
}
Routine LeadBoard::GetScoreB() {
  return GetScore(ScoreTier::B);
}
Routine LeadBoard::GetScoreC() {
  return GetScore(ScoreTier::C);
}
Routine LeadBoard::GetScoreD() {
  return GetScore(ScoreTier::D);
}

Routine LeadBoard::GetScore(ScoreTier tier) {
  return GetScoresRoutine(Modules::linkGetScores, TierQuery(tier, Modules::maxScoreGet),
                          SharedRequestTiming(), [this, tier](std::vector<ScoreRow> rows) {
                            // An empty list does not stop the timer, but it still goes to
                            // FillTier, which has old rows to clear.
                            if (!rows.empty()) MarkReached();
                            FillTier(tier, std::move(rows));
                          });
}

BoardRow* LeadBoard::FirstRowOf(ScoreTier tier) const {
  // The first row belongs to the scene's list and is both row 0 and the model for the others. The
  // result is null when the list, its BoardList or the row is missing, and FillTier then leaves
  // the tier alone.
  GameObject* list = ListOf(tier);
  auto* board = list ? list->GetComponent<BoardList>() : nullptr;
  return Required(*this, board ? board->firstRow.get() : nullptr,
                  "a tier list (BoardList) with its first row");
}

void LeadBoard::FillTier(ScoreTier tier, std::vector<ScoreRow> rows) {
  BoardRow* firstRow = FirstRowOf(tier);
  if (!firstRow) return;
  GameObject* first = firstRow->gameObject();
  GameObject* list = ListOf(tier);
  // Hidden up front, so that an empty answer leaves no row showing; it comes back below once there
  // is something to fill.
  first->SetActive(false);
  // Rows of an earlier fill go with every answer, an empty one included: no stale rows stay
  // under a hidden first row.
  for (Transform* c : list->transform().children())
    if (c->gameObject() != first && c->gameObject()->GetComponent<BoardRow>())
      world()->Destroy(c->gameObject());
  // The new number stops a FillRows of the previous answer that is still waiting between frames,
  // and makes pictures still downloading for the old rows be ignored.
  ++fills_[Slot(tier)];
  TexturesOf(tier).clear();
  if (rows.empty()) {
    // An empty tier D puts the screen back to loading; an empty A, B or C leaves it as it is.
    if (tier == ScoreTier::D) ShowLoading(true);
    return;
  }
  first->SetActive(true);
  // The list appears as soon as tier D begins to fill, while the loading circle stays until
  // FillRows has placed the last D row.
  if (tier == ScoreTier::D) SetActive(listScoreParent.get(), true);
  StartCoroutine(FillRows(tier, std::move(rows), fills_[Slot(tier)]));
}

Routine LeadBoard::FillRows(ScoreTier tier, std::vector<ScoreRow> rows, int fill) {
  // Kept as Refs because the work spans frames and the objects may be destroyed meanwhile; `first`
  // is tested again after each pause.
  const Ref<GameObject> list = ListOf(tier);
  const Ref<BoardRow> first = FirstRowOf(tier);
  const std::vector<int> ranks = BoardRowRanks(rows);
  for (size_t i = 0; i < rows.size(); ++i) {
    // Spreads a long list over several frames. If kRowsPerFrame were 10, the pauses would fall
    // before rows 10, 20 and so on, and the rows made so far are arranged before each one.
    if (i > 0 && i % kRowsPerFrame == 0) {
      ArrangeLists();
      co_await NextFrame();
      // A newer answer of this tier has taken over its rows.
      if (fill != fills_[Slot(tier)] || !first) co_return;
    }
    // Row 0 reuses the scene's own row and the rest are copies of it. They are taken after row 0
    // was filled, so a copy starts with its texts and sprites and FillRow has to set whatever
    // differs.
    BoardRow* row =
        i == 0 ? first.get()
               : world()->Instantiate(*first->gameObject(), list.get())->GetComponent<BoardRow>();
    FillRow(tier, *row, static_cast<int>(i), rows[i], ranks[i]);
  }
  if (tier == ScoreTier::D) SetActive(loadingCicle.get(), false);
  ArrangeLists();
}

void LeadBoard::ArrangeLists() {
  // The new rows take their places before this frame is drawn.
  if (auto* scroll = world()->FindObjectOfType<ScoreListScroll>()) scroll->Arrange();
}

void LeadBoard::FillRow(ScoreTier tier, BoardRow& row, int i, const ScoreRow& entry, int rank) {
  row.LogMissingParts();
  // The frame follows the position in this list, index 0 taking the frame of place 1, while the
  // number shown comes from `rank`, which BoardRowRanks worked out.
  const RankFrame f = RankFrameFor(i + 1);
  if (row.background) row.background->SetSprite(FrameSprite(i + 1));
  SetActive(row.firstPlace.get(), f.firstPlace);
  SetActive(row.ordinary.get(), f.ordinary);
  if (row.rank) row.rank->SetText(RowRankText(rank));
  Image* picture = row.picture.get();
  auto* top = ComponentOf<GetInforTop1>(avatarTop.get());
  if (row.playerName) row.playerName->SetText(entry.name);
  // The first row of a list also supplies the name in the top-player widget, and below its avatar.
  if (i == 0 && top && top->nameTop) top->nameTop->SetText(entry.name);
  if (row.score) row.score->SetText(std::to_string(entry.score));
  if (row.badge) row.badge->SetSprite(RankingOps::GetBadgeForLevel(entry.score));
  if (row.weapon) row.weapon->SetSprite(GetWeaponFollowName(entry.weapon));
  // An empty slot is added for every row, with or without a picture, so that index i stays valid
  // for a texture arriving later. This relies on rows being filled in order from 0.
  TexturesOf(tier).emplace_back();
  const EntryAvatar avatar =
      RankingEntryAvatar(entry.avatarIndex, entry.deviceId, BuiltInAvatars(*this));
  if (!avatar.pictureUrl.empty()) {
    StartCoroutine(LoadAvatarPlayer(tier, avatar.pictureUrl, i, picture));
  } else if (avatar.builtIn) {
    if (picture) picture->SetSprite(avatar.builtIn);
    if (i == 0 && top && top->avatarTop) top->avatarTop->SetSprite(avatar.builtIn);
  }
}

Routine LeadBoard::LoadAvatarPlayerA(std::string url, int index, Ref<Image> avatar) {
  return LoadAvatarPlayer(ScoreTier::A, std::move(url), index, avatar);
}
Routine LeadBoard::LoadAvatarPlayerB(std::string url, int index, Ref<Image> avatar) {
  return LoadAvatarPlayer(ScoreTier::B, std::move(url), index, avatar);
}
Routine LeadBoard::LoadAvatarPlayerC(std::string url, int index, Ref<Image> avatar) {
  return LoadAvatarPlayer(ScoreTier::C, std::move(url), index, avatar);
}
Routine LeadBoard::LoadAvatarPlayerD(std::string url, int index, Ref<Image> avatar) {
  return LoadAvatarPlayer(ScoreTier::D, std::move(url), index, avatar);
}

Routine LeadBoard::LoadAvatarPlayer(ScoreTier tier, std::string url, int index, Ref<Image> avatar) {
  // Remembered at the start of the download and compared on arrival. A live target is not proof
  // enough: the first row survives a refill, so a late picture of the old entry could otherwise
  // land on the new one.
  const int fill = fills_[Slot(tier)];
  return DownloadAvatarRoutine(
      std::move(url), [this, tier, index, avatar, fill](SpritePtr sprite, TexturePtr texture) {
        Image* target = avatar.get();
        if (!target || fill != fills_[Slot(tier)]) return;
        std::vector<TexturePtr>& textures = TexturesOf(tier);
        // The texture is stored in the row's slot while the sprite goes to the row itself; an
        // index without a slot skips only the storing.
        if (index >= 0 && static_cast<size_t>(index) < textures.size())
          textures[static_cast<size_t>(index)] = std::move(texture);
        target->SetSprite(sprite);
        auto* top = ComponentOf<GetInforTop1>(avatarTop.get());
        if (index == 0 && top && top->avatarTop) top->avatarTop->SetSprite(std::move(sprite));
      });
}

SpritePtr LeadBoard::GetWeaponFollowName(const std::string& nameWeapon) const {
  GameObject* icons = containWeapon.get();
  if (!icons) return nullptr;
  // The weapon's name must equal the name of a direct child of containWeapon. A name that matches
  // nothing, or a child without a BoardKnife or icon, gives nullptr.
  auto* knife = ComponentOf<BoardKnife>(ChildNamed(*icons, nameWeapon));
  Image* picture = knife ? knife->icon.get() : nullptr;
  return picture ? picture->sprite : nullptr;
}

// ---- The profile editor ----

void LeadBoard::PlayPanel(const char* state) {
  // Without an Animator the problem is logged and the editor carries on, only without the
  // animation.
  if (Animator* a = ComponentOf<Animator>(selectAvatar.get()))
    a->Play(state);
  else
    LogMissing(*this, "an Animator on selectAvatar (the avatar panel)");
}

void LeadBoard::MarkChosenAvatar() {
  GameObject* grid = gm ? gm->containAvatar.get() : nullptr;
  if (!grid) return LogMissing(*this, "the avatar grid (the game manager's containAvatar)");
  for (Transform* c : grid->transform().children()) {
    GameObject& entry = *c->gameObject();
    const auto* choose = entry.GetComponent<AvatarChoose>();
    // With useMyAvatar at 1 only upload entries are marked. With any other value and indexAvatar
    // at 3, the marks go to entries of other types whose index is 3. Every entry with a mark is
    // set on or off, so an earlier choice loses its mark.
    const bool chosen =
        choose && (choose->typeAvatar == TypeAvatar::Upload
                       ? Modules::useMyAvatar == 1
                       : Modules::useMyAvatar != 1 && choose->indexAvatar == Modules::indexAvatar);
    if (choose && choose->selectedMark) choose->selectedMark->SetActive(chosen);
  }
}

void LeadBoard::ButtonEditClick() {
  if (editing) return;
  editing = true;
  // The editor needs the avatar grid from the game manager, which is unset if CallStart has not
  // got as far as finding it.
  if (!gm) gm = FindGameManager(*this);
  SetActive(selectAvatar.get(), true);
  PlayPanel("ContainInfoShow");
  MarkChosenAvatar();
  if (myInput) {
    // The field takes the place of the name label and starts with the name on show, so saving
    // untouched text keeps the present name.
    SetActive(myInput->gameObject(), true);
    myInput->SetText(myName ? myName->text : std::string());
    // Typing goes to the name at once.
    myInput->isFocused = true;
    EventSystem::SetSelectedGameObject(myInput->gameObject());
  }
  SetActive(ObjectOf(myName.get()), false);
  SetActive(butSave.get(), true);
  SetActive(butExit.get(), true);
  SetActive(butEdit.get(), false);
}

void LeadBoard::ButtonSaveClick() {
  if (!editing) return;
  editing = false;
  PlayPanel("ContainInfoHide");
  std::string name = StoredProfileName(myInput ? myInput->text : std::string());
  // A name that comes out empty falls back to the one on the label, and to the default when there
  // is no label, so a cleared field does not erase the name.
  if (name.empty()) name = myName ? myName->text : SavedKeys::kDefaultName;
  PlayerPrefs::SetString(SavedKeys::kYourName, name);
  PlayerPrefs::SetInt(SavedKeys::kIndexAvatar, Modules::indexAvatar);
  PlayerPrefs::SetInt(SavedKeys::kUseMyImage, Modules::useMyAvatar);
  // Saved before CallStart, which reads the name back from the preferences and posts the entry
  // again. CallStart also hides the editor controls and the avatar panel.
  PlayerPrefs::Save();
  CallStart();
}

void LeadBoard::ButtonExitClick() {
  if (!editing) return;
  editing = false;
  PlayPanel("ContainInfoHide");
  // The typed name is not stored on this path. An emptied field is refilled from the label, which
  // was hidden but kept its text.
  if (myInput && myInput->text.empty() && myName) myInput->SetText(myName->text);
  HideEditorControls();
}

void LeadBoard::HideEditorControls() {
  // Undoes the control changes of ButtonEditClick. The avatar panel is left to the callers: one
  // plays its hiding animation, the other switches it off.
  SetActive(butSave.get(), false);
  SetActive(butExit.get(), false);
  if (myInput) SetActive(myInput->gameObject(), false);
  SetActive(ObjectOf(myName.get()), true);
  SetActive(butEdit.get(), true);
}

void LeadBoard::ButtonCloseClick() {
  // Does nothing unless the editor is open; otherwise it ends the edit without saving, so the next
  // opening does not start in editing state.
  ButtonExitClick();
  SetActive(selectAvatar.get(), false);
  gameObject()->SetActive(false);
}

std::string LeadBoard::OwnPageLink() const {
  // The score list's address serves here because FindMeLink keeps only its scheme and host.
  return FindMeLink(Modules::linkGetScores, Device::deviceUniqueIdentifier());
}

void LeadBoard::ButtonFindMeClick() {
  const std::string link = OwnPageLink();
  if (link.empty()) {
    Log("LeadBoard: the score server's address names no web page: \"" + Modules::linkGetScores +
        "\"");
    // The link is built afresh on each click; when none can be made, the button is hidden as
    // CallStart would have done.
    SetActive(butFindMe.get(), false);
    return;
  }
  Device::OpenURL(link);
}

}  // namespace pp
