/*
 * Turns cut pieces that enter the trigger into mixer progress and swaps the fruit containers. A
 * counted piece lights the next fill layer, releases its splash and raises FruitCount. When that
 * count reaches Modules::TotalFruit, throwing is blocked and a delayed call frees it, spawns a
 * container and shows the drink. The GameManager found in Start holds the current container and
 * the template lists. FruitCount goes back to 0 at completion, TotalFruit when the next container
 * appears.
 */
#include "mixer/mixer_script.h"

#include <string>
#include <vector>

#include "mixer/fruit_cutted.h"
#include "platform/components/animator.h"
#include "platform/components/audio_source.h"
#include "platform/components/collider_2d.h"
#include "platform/components/sprite_renderer.h"
#include "platform/core/class_builder.h"
#include "platform/core/wiring_log.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/store/player_prefs.h"
#include "platform/time/random.h"
#include "scene/game_manager.h"
#include "scene/main_camera.h"
#include "scene/thrower_seam.h"
#include "state/modules.h"
#include "state/saved_keys.h"

namespace pp {

namespace {

constexpr float kPieceLifetime = 0.02f;  // a counted piece vanishes in the mixer's mouth
constexpr float kSplashLifetime = 1;     // the juice splash at the mouth
constexpr float kNextContainerDelay = 0.8f;
constexpr Vec3 kFruitSplashAt{-1.8f, -1.8f, 0};
constexpr Vec3 kExtraSplashAt{-1.8f, -1.6f, 0};
constexpr Vec3 kContainerAt{0, 1.8f, 0};
constexpr int kReuseFromLevel = 100;
constexpr int kTossOneIn = 5;      // one container in five is a toss container, the others wheels
constexpr int kNewShapeOneIn = 3;  // from kReuseFromLevel, one wheel in three takes a new shape

// Blocks or frees throws while a cocktail is served; a scene without a knife is broken wiring.
void SetCantPlay(const Component& mixer, bool on) {
  if (!ThrowerSeam::SetThrowBlocked(on)) LogMissing(mixer, "a knife thrower in the scene");
}

// Shows a piece's juice splash at `at` and lets it go.
void ReleaseSplash(ParticleSystem& juice, Vec3 at) {
  GameObject* splash = juice.gameObject();
  splash->SetActive(true);
  splash->transform().SetPosition(at);
  splash->transform().SetEulerAngles({0, 0, 0});
  // The splash outlives its piece, 1 s against 0.02 s, so it leaves the piece's hierarchy before
  // the piece is destroyed.
  splash->transform().SetParent(nullptr, true);
  World::current()->Destroy(splash, kSplashLifetime);
}

// Index from 1 to the last of a list (0 when it has one entry), as drawn with reversed bounds.
int DrawShape(const std::vector<Ref<GameObject>>& list) {
  // A list of 4 calls Range(3, 0) and yields 1, 2 or 3, so entry 0 is left out. Callers check the
  // result against the list, which also covers an empty one.
  return Random::Range(static_cast<int>(list.size()) - 1, 0);
}

}  // namespace

PP_DEFINE_COMPONENT(MixerScript)

void MixerScript::Describe(ClassBuilder<MixerScript>& c) {
  c.Field("FruitCount", &MixerScript::FruitCount);
  c.Field("gm", &MixerScript::gm);
  c.Field("indexOldShape", &MixerScript::indexOldShape);
  c.Field("fillLayers", &MixerScript::fillLayers).Required();
  c.Field("drink", &MixerScript::drink).Required();
  c.Op("InsFruitCon", &MixerScript::InsFruitCon);
  c.Op("FruitDesIns", &MixerScript::FruitDesIns);
  c.Op("DesFruitCon", &MixerScript::DesFruitCon);
}

void MixerScript::Start() {
  gm = world()->FindObjectOfType<GameManager>();
  SetFillLayersActive(false);
}

// Extra pieces splash and vanish like counted ones but touch neither FruitCount nor the fill
// layers, so they can't complete a cocktail.
void MixerScript::OnTriggerEnter2D(Collider2D& other) {
  GameObject& piece = *other.gameObject();
  if (piece.CompareTag("Cutted")) CountPiece(piece);
  if (piece.CompareTag("CuttedExtra")) {
    if (ParticleSystem* juice = JuiceOf(piece)) ReleaseSplash(*juice, kExtraSplashAt);
    world()->Destroy(&piece, kPieceLifetime);
  }
}

ParticleSystem* MixerScript::JuiceOf(GameObject& piece) const {
  auto* cut = RequiredOn<FruitCutted>(*this, &piece, "a FruitCutted on every cut piece");
  return cut ? Required(*this, cut->juice.get(), "the juice of a cut piece") : nullptr;
}

void MixerScript::CountPiece(GameObject& piece) {
  // FruitCount is still the number of earlier pieces here, which makes it the index of the layer
  // to light. With TotalFruit 3 the pieces light layers 0, 1 and 2, and the third raises the count
  // to 3 and completes the cocktail.
  GameObject* layer = FillLayer(FruitCount);
  if (layer) layer->SetActive(true);
  if (ParticleSystem* juice = JuiceOf(piece)) {
    if (layer)
      if (auto* picture = layer->GetComponent<SpriteRenderer>()) picture->color = juice->startColor;
    ReleaseSplash(*juice, kFruitSplashAt);
    if (auto* animation = Required(*this, GetComponent<Animator>(), "Animator"))
      animation->SetTrigger("FruitHit");
  }
  // Reached even when the layer or the juice is missing: a piece that could not be shown still
  // counts, or the container would never complete.
  world()->Destroy(&piece, kPieceLifetime);
  ++FruitCount;
  if (FruitCount < Modules::TotalFruit) return;
  SetCantPlay(*this, true);
  if (auto* blend = Required(*this, GetComponent<AudioSource>(), "AudioSource (the blend sound)"))
    blend->Play();
  // Reset at once, not after the delay, so the next container's count starts from layer 0.
  FruitCount = 0;
  Invoke("FruitDesIns", kNextContainerDelay);
}

void MixerScript::FruitDesIns() {
  // Throwing is freed before the checks below, so that an early return can't leave it blocked.
  SetCantPlay(*this, false);
  Animator* camera = Required(*this, MainCameraAnimator(), "an Animator on the main camera");
  // The level may end during the delay and DesFruitCon doesn't cancel this pending call, so the
  // state is read again here before anything is spawned.
  if (!camera || camera->GetInteger("Playable") != 1) return;
  InsFruitCon();
  if (Required(*this, drink.get(), "drink (the drink display)")) drink->SetActive(true);
  SetFillLayersActive(false);
}

void MixerScript::InsFruitCon() {
  if (!Required(*this, gm.get(), "the scene's GameManager")) return;
  world()->Destroy(gm->activeFruitCont.get());
  const GameObject* shape = nullptr;
  if (Random::Range(0, kTossOneIn) != 0) {
    const auto& list = gm->FruitStorageRotate;
    // The && skips the second draw below level 100, where each wheel is drawn anew. From there on,
    // draws of 1 and 2 out of 0 to 2 repeat the last wheel. A missing saved level reads as 0.
    const bool reuse = PlayerPrefs::GetInt(SavedKeys::kLevCount, 0) >= kReuseFromLevel &&
                       Random::Range(0, kNewShapeOneIn) != 0;
    const int index = reuse ? indexOldShape : DrawShape(list);
    // The remembered index is checked as well, since it is a registered field that may not fit
    // this list. Only a valid index is remembered, and a toss container leaves it alone, so the
    // last wheel can return after one.
    if (index >= 0 && index < static_cast<int>(list.size())) {
      indexOldShape = index;
      shape = list[index].get();
    }
  } else {
    const auto& list = gm->FruitStorageToss;
    const int index = DrawShape(list);
    if (index >= 0 && index < static_cast<int>(list.size())) shape = list[index].get();
  }
  if (!shape) {
    LogMissing(*this, "a fruit container template to spawn");
    // The old container is already given up for destruction, so the reference is cleared rather
    // than left pointing to it.
    gm->activeFruitCont = nullptr;
    return;
  }
  GameObject* container = world()->Instantiate(*shape, kContainerAt, {0, 0, 0});
  gm->activeFruitCont = container;
  container->SetActive(true);
  // Zeroed after SetActive: whatever is added to the total while that call runs is lost, so the
  // new container's fruits must be counted later.
  Modules::TotalFruit = 0;
}

void MixerScript::DesFruitCon() {
  FruitCount = 0;
  if (Required(*this, gm.get(), "the scene's GameManager"))
    world()->Destroy(gm->activeFruitCont.get());
  Modules::TotalFruit = 0;
  SetFillLayersActive(false);
}

GameObject* MixerScript::FillLayer(int index) const {
  if (!Required(*this, fillLayers.get(), "fillLayers (the holder of fill layers)")) return nullptr;
  const Transform& holder = fillLayers->transform();
  if (index < 0 || index >= holder.childCount()) {
    LogMissing(*this, "as many fill layers as the container holds fruits");
    return nullptr;
  }
  return holder.GetChild(index)->gameObject();
}

void MixerScript::SetFillLayersActive(bool on) {
  if (!Required(*this, fillLayers.get(), "fillLayers (the holder of fill layers)")) return;
  for (Transform* layer : fillLayers->transform().children()) layer->gameObject()->SetActive(on);
}

}  // namespace pp
