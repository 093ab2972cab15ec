#pragma once
// The handlers of the game's buttons, one instance per button: the level-complete, failed, exit,
// quit and rate boxes, generic close buttons, the knife shop's entries and buy box, and the
// knife menu's open and back handling. A box's button plays `boxSound` (the boxes' click) and
// closes its parent, or `box` for the exit and rate boxes' buttons.
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pp {

class AudioSource;
class GameManager;
class MixerScript;

class ButtonManager : public Component {
  PP_COMPONENT(ButtonManager)
 public:
  bool isKnife = false;       // a knife shop entry
  int cost = 0;               // the entry's price in coins
  Ref<GameObject> KnifeSel;   // the knife menu, on the button that opens it
  Ref<AudioSource> boxSound;  // played by the level-end, failed, exit, rate and buy boxes' buttons
  Ref<GameObject> box;        // the box ExitYes, ExitNo and RateBut close
  bool knifeMenAct = false;   // the menu this instance opened counts as open

  void OnEnable() override;
  void Update() override;

  // Generic buttons.
  void CloseMe();
  void CloseObject(Ref<GameObject> parent);
  void Continue();
  void QuitGame();
  void ShareFacebook();
  void RateBut(const std::string& URL);

  // Level end and exit.
  void NextLevel();
  void NoThanks();
  void WatchVideo();
  void ContinueBuyCoin(Ref<GameObject> audioCoin);
  void WatchVideoGetCoin();
  void ExitYes();
  void ExitNo();

  // Knife shop.
  bool CheckBought() const;
  void KnifeSelect();
  void BuyKnife();
  // Makes `objectShow` spin when `objectElement` (a knife icon) spins (a RotateWeapon of a speed
  // other than 0), or stand still tilted 47°.
  static void UpdateRotateKnife(GameObject* objectElement, GameObject* objectShow);
  void KnifeCustomize();
  void KnifeCustomizeBack();

 private:
  void PlayBoxSound();
  void CloseBox();
  bool PlayScene(GameManager*& gm, MixerScript*& mixer) const;
  void ResetLevel(GameManager& gm, MixerScript& mixer) const;
  bool ReplayLevel() const;
  static std::optional<int> OfferedKnife();
  void BuyThisKnife(int knife);
  void RefreshGrid() const;
  void ShowBoughtInShop() const;
};

}  // namespace pp
