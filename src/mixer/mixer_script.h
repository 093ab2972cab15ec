#pragma once
// The mixer below the fruit container: counts the cut pieces tagged "Cutted" that fall into its
// mouth, lights a fill layer in the fruit's juice colour for each, and when the container's
// fruits are all in blocks throwing and serves the next container 0.8 s later. It also spawns
// (four times in five a wheel, else a toss container) and clears the fruit containers.
//
// Scene structure: child 0 holds the fill layers (sprites); child 0 of its parent is the drink
// display; the object has a trigger collider, an Animator with the trigger "FruitHit" and an
// AudioSource (the blend sound).
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pp {

class GameManager;

class MixerScript : public Component {
  PP_COMPONENT(MixerScript)
 public:
  int FruitCount = 0;  // pieces counted since the last completion or clear
  Ref<GameManager> gm;
  int indexOldShape = 0;  // index in FruitStorageRotate of the last wheel chosen

  void Start() override;
  void OnTriggerEnter2D(Collider2D& other) override;

  // Replaces the current container by a newly chosen one.
  void InsFruitCon();
  // Runs 0.8 s after a completed cocktail: the next container, if the level still runs.
  void FruitDesIns();
  // Clears the current container and the mixer (level end).
  void DesFruitCon();

 private:
  void CountPiece(GameObject& piece);
  void ShowExtraSplash(GameObject& piece);
  void SetFillLayersActive(bool on);
  GameObject* FillLayer(int index) const;
};

}  // namespace pp
