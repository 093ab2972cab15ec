#pragma once
// The handlers of the game's buttons, one instance per button: the level-complete, failed, exit,
// quit and rate boxes, generic close buttons, the knife shop's entries and buy box, and the
// knife menu's open and back handling. A handler finds its sound and its box by walking up
// from its own button (parent, grandparent, great-grandparent).
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pp {

class GameManager;
class MixerScript;

class ButtonManager : public Component {
  PP_COMPONENT(ButtonManager)
 public:
  bool isKnife = false;      // a knife shop entry
  int cost = 0;              // the entry's price in coins
  Ref<GameObject> KnifeSel;  // the knife menu, on the button that opens it
  bool knifeMenAct = false;  // the menu this instance opened counts as open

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
  // Makes `objectShow` spin like `objectElement` (a knife icon), or stand still tilted 47°.
  static void UpdateRotateKnife(GameObject* objectElement, GameObject* objectShow);
  void KnifeCustomize();
  void KnifeCustomizeBack();

 private:
  GameObject* Up(int levels, const char* what) const;
  bool PlayScene(GameManager*& gm, MixerScript*& mixer) const;
  void ResetLevel(GameManager& gm, MixerScript& mixer) const;
  bool ReplayLevel() const;
  void PlaySoundOn(int levels);
  void BuyThisKnife(int knife);
  void RefreshGrid() const;
  void ShowBoughtInShop() const;
};

}  // namespace pp
