#pragma once
// Sets up the game scene and owns its heads-up display: the saved state at start-up, the level
// label, the background, the level score and bar (a cut while the shown bar is full completes
// the level), the back key, the home and privacy-policy buttons, the avatar grid, and the
// attribution and push-messaging hooks. It is also the directory of scene objects that other
// components look up. Exactly one lives in the scene.
#include <string>
#include <vector>

#include "platform/components/asset_traits.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/services/service_event.h"
#include "state/index_level_fruits.h"
#include "state/level_badge.h"
#include "state/level_cocktail.h"

namespace pp {

class Animator;
class Text;
class Image;
class Slider;
struct PushMessage;

class GameManager : public Component {
  PP_COMPONENT(GameManager)
 public:
  // Heads-up display and level state.
  int ScoreCount = 0;
  Ref<Text> Score;
  Ref<Text> LevelText;
  Ref<Slider> LevelSlider;          // range 0..1; its shown value follows SliderValue smoothly
  Ref<Animator> levelEffect;        // the bar's glow, played ("EffectPlay") when a level is won
  Ref<GameObject> activeFruitCont;  // the container in play; the mixer spawns and clears it

  // Boxes and panels, shown by activating them.
  Ref<GameObject> LevComp;
  Ref<GameObject> GameOver;
  Ref<GameObject> boxFailed;  // the same box as GameOver
  Ref<GameObject> ExitMen;
  Ref<GameObject> QuitGame;
  Ref<GameObject> knifeShop;
  Ref<GameObject> RateUsUI;
  Ref<GameObject> boxShowVideo;
  Ref<GameObject> interPopupBox;
  Ref<GameObject> boxCocktail;
  Ref<GameObject> barCocktail;
  Ref<GameObject> barXSpeed;
  Ref<GameObject> myBadge;
  Ref<GameObject> playWow;
  Ref<GameObject> effectExlosion;

  // Objects carrying other components.
  Ref<GameObject> barTimer;     // TimerController
  Ref<GameObject> lifeControl;  // LifeController
  Ref<GameObject> mineRankBar;  // MineRankController
  Ref<GameObject> audioNewWeapon;

  // Content lists.
  std::vector<Ref<GameObject>> FruitStorageRotate;
  std::vector<Ref<GameObject>> FruitStorageToss;
  std::vector<Ref<GameObject>> listFriuts;
  std::vector<Ref<GameObject>> listBooms;
  std::vector<IndexLevelFruits> listIndexFruits;
  std::vector<IndexLevelFruits> listIndexBooms;
  std::vector<LevelCocktail> listLevelCocktail;
  std::vector<LevelBadge> listLevelBadge;
  Ref<Image> background;
  std::vector<SpritePtr> listBackground;
  std::vector<SpritePtr> listBackgroundChristmas;  // 22 to 27 December
  std::vector<SpritePtr> listAvatarChoose;         // avatar n is entry n - 1
  Ref<GameObject> containAvatar;                   // the avatar grid
  // The grid's entry template, copied into the grid for each built-in avatar and then hidden.
  Ref<GameObject> avatarEntry;
  SpritePtr avatarBrowse;
  SpritePtr bgTop1;
  SpritePtr bgTop2;
  SpritePtr bgTop3;
  SpritePtr bgTop4;
  SpritePtr bgOther;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void ScoreSet();
  // One cut fruit: grows the bar, or completes the level when the shown bar is full.
  void SliderSet(int xFruits);
  void SliderReduct(float percent);
  void SliderLoad();
  void RandomBackground();
  void ButHomeClick();
  void ButPolicyClick();
  void GenericTracker(std::string eventName);
  void OnTokenReceived(const std::string& sender, const std::string& token);
  void OnMessageReceived(const std::string& sender, const PushMessage& e);

 private:
  void SetUpSavedState();
  void ShowLevel();
  const std::vector<SpritePtr>& BackgroundList() const;
  void ShowBackground(int index);
  void Publish();
  void BuildAvatarGrid();
  void SetUpAttribution();
  void SubscribePush();
  void SmoothLevelBar();
  void HandleBackKey();
  void CompleteLevel();

  float SliderValue = 0;  // target of the level bar
  int indexBGNow = 0;     // position of the shown background in the list in use
  HandlerId tokenHandler_ = 0;
  HandlerId messageHandler_ = 0;
};

}  // namespace pp
