#pragma once
// The leaderboard screen: this player's entry (rank, name, level, badge, avatar) above four
// lists of players by score tier (A from 1000, B 500 to 999, C 100 to 499, D 0 to 99). A row
// shows the player's shared rank in the whole leaderboard, the number its own entry and the
// own-rank widget show; its frame goes by its place in the tier. Opening it shows what is known
// locally at once, posts the player's entry and, once the post is accepted, asks for the own entry
// and the four tiers together, filling rows from each list's row template. It also writes the play
// screen's own-rank widget and the top-player widget, and carries the profile editor (Edit, Save,
// Exit).
//
// When the server cannot be reached (the post fails, or neither the post nor the lists have
// answered within `answerWait` seconds) the loading state gives way to `unreachablePanel`: a
// message and a RETRY button that asks again. Answers of an earlier opening are ignored.
//
// A tier list (BoardList) keeps its heading untouched; its first row is the row template, and
// further rows are copies of it added as last children. Each row names its parts (BoardRow).
#include <array>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/image/sprite.h"
#include "platform/image/texture.h"
#include "ranking/board_row.h"
#include "ranking/score_requests.h"

namespace pp {

class GameManager;
class Image;
class InputField;
class Text;

class LeadBoard : public Component {
  PP_COMPONENT(LeadBoard)
 public:
  Ref<GameObject> loadingCicle;
  Ref<GameObject> unreachablePanel;  // the message with RETRY, shown instead of the loading state
  float answerWait = 8;              // game seconds an opening waits for the server
  Ref<GameObject> listScoreParent;
  Ref<GameObject> listScoreA;
  Ref<GameObject> listScoreB;
  Ref<GameObject> listScoreC;
  Ref<GameObject> listScoreD;
  Ref<GameObject> butSave;
  Ref<GameObject> butExit;
  Ref<InputField> myInput;
  Ref<Text> myIndex;
  Ref<Text> myName;
  Ref<Text> myScore;
  Ref<Image> myBadge;
  Ref<Image> myAvatar;
  Ref<GameObject> containMyAvatar;  // own entry frame
  Ref<GameObject> myFirstPlace;     // the own entry's first-place and ordinary decorations
  Ref<GameObject> myOrdinary;
  Ref<GameObject> containWeapon;  // knife icons (BoardKnife), named by knife number
  Ref<GameObject> avatarTop;      // carries GetInforTop1
  Ref<GameManager> gm;
  // One slot per row of each tier: the row's downloaded picture once it has arrived.
  std::vector<TexturePtr> listAvatarPlayerA;
  std::vector<TexturePtr> listAvatarPlayerB;
  std::vector<TexturePtr> listAvatarPlayerC;
  std::vector<TexturePtr> listAvatarPlayerD;
  bool editing = false;
  Ref<GameObject> selectAvatar;  // the avatar selection panel
  Ref<GameObject> butEdit;       // hidden while the editor is open
  Ref<GameObject> butFindMe;     // opens the web leaderboard on this player's row

  // The back key leaves the editor (storing nothing), or else the screen.
  void Update() override;

  // Opens or refreshes the screen.
  void CallStart();
  void CallBack(bool result);
  Routine GetMyScore();
  Routine GetScoreA();
  Routine GetScoreB();
  Routine GetScoreC();
  Routine GetScoreD();
  Routine LoadMyAvatar(std::string url);
  Routine LoadAvatarPlayerA(std::string url, int index, Ref<Image> avatar);
  Routine LoadAvatarPlayerB(std::string url, int index, Ref<Image> avatar);
  Routine LoadAvatarPlayerC(std::string url, int index, Ref<Image> avatar);
  Routine LoadAvatarPlayerD(std::string url, int index, Ref<Image> avatar);
  // The icon of the knife whose number reads `nameWeapon`, or nullptr.
  SpritePtr GetWeaponFollowName(const std::string& nameWeapon) const;

  // Asks the server again, as reopening the screen does.
  void ButtonRetryClick();
  void ButtonEditClick();
  void ButtonSaveClick();
  void ButtonExitClick();
  // Back to the play screen; an open editor is left without storing.
  void ButtonCloseClick();
  // Opens the score server's leaderboard page in the browser, on this player's row.
  void ButtonFindMeClick();

 private:
  static constexpr size_t kTiers = 4;
  // The page of FindMeLink for this device; empty when the server's address names none.
  std::string OwnPageLink() const;
  static size_t Slot(ScoreTier tier) { return static_cast<size_t>(tier); }
  GameObject* ListOf(ScoreTier tier) const;
  // The first row of a tier's list; nullptr, logged once, when the list names none.
  BoardRow* FirstRowOf(ScoreTier tier) const;
  std::vector<TexturePtr>& TexturesOf(ScoreTier tier);

  Routine GetScore(ScoreTier tier);
  // Rows are filled in answer order, kRowsPerFrame a frame, so a long answer never holds up a
  // frame.
  static constexpr size_t kRowsPerFrame = 20;
  void FillTier(ScoreTier tier, std::vector<ScoreRow> rows);
  Routine FillRows(ScoreTier tier, std::vector<ScoreRow> rows, int fill);
  void ArrangeLists();
  // `rank`: the row's shared rank (BoardRowRanks); its frame goes by its place `i` in the tier.
  void FillRow(ScoreTier tier, BoardRow& row, int i, const ScoreRow& entry, int rank);
  void ShowOwnEntry(const MyScoreRow& entry);
  Routine LoadAvatarPlayer(ScoreTier tier, std::string url, int index, Ref<Image> avatar);
  void ShowLoading(bool loading);
  // Something of this opening's answers arrived: the server is reachable.
  void MarkReached();
  void ShowUnreachable();
  Routine GiveUpWaiting(int opening);
  // The name shows again in place of its field; Save and Exit give way to Edit.
  void HideEditorControls();
  void PlayPanel(const char* state);
  void MarkChosenAvatar();
  SpritePtr FrameSprite(int place) const;

  // Grows with every filled answer of a tier, so pictures still arriving for an earlier fill
  // never land on the rows of a newer one.
  std::array<int, kTiers> fills_{};
  int opening_ = 0;       // grows with every opening and retry
  bool reached_ = false;  // the current opening has had an answer with content
};

}  // namespace pp
