#pragma once
// The mixer below the fruit container: counts the cut pieces tagged "Cutted" that fall into its
// mouth, lights a fill layer in the fruit's juice colour for each, and when the container's
// fruits are all in blocks throwing and serves the next container 0.8 s later. It also spawns
// (four times in five a wheel, else a toss container) and clears the fruit containers.
//
// The object has a trigger collider, an Animator with the trigger "FruitHit" and an AudioSource
// (the blend sound); `fillLayers` holds the fill layers (sprites), lit in the order of its
// children, and `drink` is the drink display shown with each completed cocktail.
#include "platform/components/particle_system.h"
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
  Ref<GameObject> fillLayers;
  Ref<GameObject> drink;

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
  // The juice of a cut piece (its FruitCutted's); nullptr, logged once, when it has none.
  ParticleSystem* JuiceOf(GameObject& piece) const;
  void SetFillLayersActive(bool on);
  GameObject* FillLayer(int index) const;
};

}  // namespace pp
