#pragma once
// The knife thrower: the knife waiting below the fruit container. The first tap starts a level,
// every later tap throws the waiting knife straight up; 0.2 s later a copy named "Knife" waits in
// its place and the thrown one is destroyed 1.5 s after its throw. The knife judges its trigger
// contacts: a cut fruit greys out, a bomb or a flight that reaches the camera without a cut costs
// a life (at most one per knife), and the last life ends the level with the failed box.
#include <vector>

#include "platform/components/asset_traits.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "state/audio_weapon.h"

namespace pp {

class AudioSource;

class KnifeScript : public Component {
  PP_COMPONENT(KnifeScript)
 public:
  int FruitsDes = 0;         // fruits cut during this knife's flight
  Ref<GameObject> Vignette;  // flash overlay with an AutoDeactive whose textShow gets the label
  std::vector<SpritePtr> Knifes;     // picture per knife number
  int Playable = 0;                  // 1 while a level is in play
  bool cantPlay = false;             // taps are ignored while true
  std::vector<int> codeKnifeRotate;  // knife numbers whose waiting knife turns on itself
  Ref<AudioSource> audioThrow;
  AudioClipPtr audioThrowDefault;
  std::vector<AudioWeapon> listAudioThrow;
  std::vector<AudioWeapon> listAudioIdle;
  bool canSlash = true;  // false once this knife has exploded a bomb

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnDestroy() override;

  // The knife thrower that game rules act on: the knife a tap would throw. That is the waiting
  // knife; in the 0.2 s after a throw, before its copy waits, it is the knife just thrown, and
  // what is set on it through SetThrowBlocked and SetPictureVisible passes to that copy.
  // nullptr only when the scene has no knife at all.
  static KnifeScript* Thrower();
  // Taps are ignored while blocked (cantPlay); a knife in flight keeps judging its contacts.
  void SetThrowBlocked(bool blocked);
  void SetPictureVisible(bool visible);

  // Shows the selected knife's picture and puts on its idle and throw sounds.
  void KnifeSpriteChange();
  // Blocks taps, shows the failed box 0.5 s later and hides the thrower's picture (its
  // SpriteRenderer is disabled; a revive or retry shows it again).
  void SetGameOver();

 private:
  void StartLevel();
  void Throw();
  void CheckRotate(GameObject* knife);
  void Inst();
  void HandleOver(bool boom, int numLife);
  void gameOv();
  void GreyOut(Collider2D& target) const;

  bool clicked = false;
  SpritePtr Circle;  // faint mark that replaces a struck target's picture
  bool canCheck = true;
  // What the copy made 0.2 s after this knife's throw starts with (Thrower).
  bool copyBlocked_ = false;
  bool copyHidden_ = false;
  double throwTime_ = 0;
  // Game time at which the pending failed box is due; negative when none is pending. A knife
  // destroyed before then hands the box over to another knife so it still appears.
  double gameOvDue_ = -1;
};

}  // namespace pp
