/*
 * Runs a knife from waiting to thrown to destroyed, and the level around it. Update turns a tap
 * into StartLevel or Throw; Throw releases the knife and schedules Inst, which clones it into the
 * next waiting knife. OnTriggerEnter2D judges contacts, and a bomb or a miss goes through
 * HandleOver, which takes a life and, when the game is over, calls SetGameOver and later gameOv.
 * Several knives can exist at once, so rules that concern the next throw go through Thrower, and
 * state set on a knife in flight is kept in copyBlocked_ and copyHidden_ until Inst applies it.
 */
#include "throwing/knife_script.h"

#include <algorithm>
#include <string>

#include "mixer/mixer_script.h"
#include "platform/components/animator.h"
#include "platform/components/audio_source.h"
#include "platform/components/camera.h"
#include "platform/components/collider_2d.h"
#include "platform/components/engine_services.h"
#include "platform/components/rigidbody_2d.h"
#include "platform/components/sprite_renderer.h"
#include "platform/core/class_builder.h"
#include "platform/core/input.h"
#include "platform/core/wiring_log.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/log/log.h"
#include "platform/services/services.h"
#include "platform/store/player_prefs.h"
#include "platform/time/time.h"
#include "platform/ui/text.h"
#include "scene/failed_box.h"
#include "scene/game_manager.h"
#include "scene/life_controller.h"
#include "scene/main_camera.h"
#include "scene/thrower_seam.h"
#include "scene/timer_controller.h"
#include "state/app_event_seam.h"
#include "state/cheer_seam.h"
#include "state/modules.h"
#include "state/saved_keys.h"
#include "targets/auto_deactive.h"
#include "targets/rotate_weapon.h"
#include "targets/trignometric_movement.h"

namespace pp {

namespace {

constexpr float kInstDelay = 0.2f;      // a fresh knife waits this long after a throw
constexpr float kKnifeLifetime = 1.5f;  // a thrown knife is destroyed this long after its throw
constexpr float kGameOvDelay = 0.5f;    // the failed box follows the last life after this
constexpr Vec2 kThrowForce{0, 1300};
// At 20 degrees a frame a full turn takes 18 frames.
constexpr float kTurnPerFrame = -20;  // degrees, per frame whatever its duration
constexpr Color kGreyedOut{1, 1, 1, 0.5f};
constexpr Vec3 kWaitingAt{0, -2.5f, 0};  // where a knife waits to be thrown
constexpr float kGoldBombBarCut = 0.3f;  // a gold bomb takes this share off the level bar
// A lost life shakes the camera hard and briefly: magnitude, roughness, fade in, fade out.
constexpr float kLossShakeMagnitude = 2;
constexpr float kLossShakeRoughness = 30;
constexpr float kLossShakeFadeIn = 0;
constexpr float kLossShakeFadeOut = 0.5f;

GameManager* FindGameManager() {
  return World::current()->FindObjectOfType<GameManager>();
}

const AudioWeapon* SoundFor(const std::vector<AudioWeapon>& list, int knife) {
  auto it = std::find_if(list.begin(), list.end(),
                         [knife](const AudioWeapon& a) { return a.index == knife; });
  return it == list.end() ? nullptr : &*it;
}

int SelectedKnife() {
  return PlayerPrefs::GetInt(SavedKeys::kKnifeSel, 0);
}

void SetTimer(const Component& who, const GameManager& gm, bool run) {
  auto* timer = RequiredOn<TimerController>(who, gm.barTimer, "a TimerController on barTimer");
  if (!timer) return;
  if (run)
    timer->CallStart(1);
  else
    timer->StopProcess();
}

}  // namespace

PP_DEFINE_COMPONENT(KnifeScript)

namespace {

// The level flow below reaches the thrower through this seam.
[[maybe_unused]] const bool pp_thrower_seam_installed =
    (ThrowerSeam::Install({
         .find = []() -> std::optional<ThrowerView> {
           KnifeScript* knife = KnifeScript::Thrower();
           if (!knife) return std::nullopt;
           return ThrowerView{knife->Playable, knife->transform()->position().xy()};
         },
         .setGameOver = [] { KnifeScript::Thrower()->SetGameOver(); },
         .setThrowBlocked = [](bool blocked) { KnifeScript::Thrower()->SetThrowBlocked(blocked); },
     }),
     true);

}  // namespace

void KnifeScript::Describe(ClassBuilder<KnifeScript>& c) {
  c.Field("FruitsDes", &KnifeScript::FruitsDes);
  c.Field("clicked", &KnifeScript::clicked);
  c.Field("Circle", &KnifeScript::Circle);
  c.Field("Vignette", &KnifeScript::Vignette);
  c.Field("Knifes", &KnifeScript::Knifes);
  c.Field("Playable", &KnifeScript::Playable);
  c.Field("cantPlay", &KnifeScript::cantPlay);
  c.Field("codeKnifeRotate", &KnifeScript::codeKnifeRotate);
  c.Field("audioThrow", &KnifeScript::audioThrow);
  c.Field("audioThrowDefault", &KnifeScript::audioThrowDefault);
  c.Field("listAudioThrow", &KnifeScript::listAudioThrow);
  c.Field("listAudioIdle", &KnifeScript::listAudioIdle);
  c.Field("canSlash", &KnifeScript::canSlash);
  c.Field("canCheck", &KnifeScript::canCheck);
  // Invoke finds Inst and gameOv by these registered names, so a name changed here must change in
  // the Invoke calls too.
  c.Op("KnifeSpriteChange", &KnifeScript::KnifeSpriteChange);
  c.Op("Inst", &KnifeScript::Inst);
  c.Op("SetGameOver", &KnifeScript::SetGameOver);
  c.Op("gameOv", &KnifeScript::gameOv);
}

KnifeScript* KnifeScript::Thrower() {
  World* world = World::current();
  if (!world) return nullptr;
  KnifeScript* newest = nullptr;
  // The predicate also records as it searches: it stops at the first waiting knife, and otherwise
  // walks through them all while newest keeps the latest throw. With knives thrown at 3.0 and 3.4
  // and none waiting, the result is the one from 3.4; on equal times the later one visited wins.
  Component* waiting = world->FindFirstWhere(KnifeScript::StaticType(), [&newest](Component& c) {
    auto& knife = static_cast<KnifeScript&>(c);
    if (knife.gameObject()->isDestroyed()) return false;
    if (!knife.clicked) return true;
    // Knives in flight: the one thrown last is the one whose copy is still to come.
    if (!newest || knife.throwTime_ >= newest->throwTime_) newest = &knife;
    return false;
  });
  return waiting ? static_cast<KnifeScript*>(waiting) : newest;
}

void KnifeScript::SetThrowBlocked(bool blocked) {
  // Setting cantPlay on a knife in flight would also make OnTriggerEnter2D ignore its contacts, so
  // the block is stored for the copy instead.
  if (clicked)
    copyBlocked_ = blocked;
  else
    cantPlay = blocked;
}

void KnifeScript::SetPictureVisible(bool visible) {
  if (clicked) {
    copyHidden_ = !visible;
    return;
  }
  if (auto* picture = GetComponent<SpriteRenderer>())
    picture->SetEnabled(visible);
  else
    LogMissing(*this, "SpriteRenderer");
}

void KnifeScript::Start() {
  // A copy made after the thrown knife had already cut something would otherwise start with that
  // knife's count.
  FruitsDes = 0;
  KnifeSpriteChange();
}

void KnifeScript::KnifeSpriteChange() {
  const int k = SelectedKnife();
  if (k >= 0 && k < static_cast<int>(Knifes.size())) {
    if (auto* picture = GetComponent<SpriteRenderer>()) picture->sprite = Knifes[k];
  } else {
    Log("No knife picture for knife " + std::to_string(k));
  }
  CheckRotate(gameObject());
  if (auto* idle = GetComponent<AudioSource>()) {
    idle->Stop();
    if (const AudioWeapon* sound = SoundFor(listAudioIdle, k)) {
      idle->SetClip(sound->audio);
      idle->Play();
    }
  }
  if (audioThrow) {
    const AudioWeapon* sound = SoundFor(listAudioThrow, k);
    audioThrow->SetClip(sound ? sound->audio : audioThrowDefault);
  }
}

void KnifeScript::CheckRotate(GameObject* knife) {
  const int k = SelectedKnife();
  auto* spin = knife->GetComponent<RotateWeapon>();
  // An existing RotateWeapon is kept, so repeated calls do not stack a second one. For other
  // knives it is removed and the angles are reset, so the knife does not stay tilted at the point
  // where the spin stopped.
  if (std::find(codeKnifeRotate.begin(), codeKnifeRotate.end(), k) != codeKnifeRotate.end()) {
    if (!spin) knife->AddComponent<RotateWeapon>();
    return;
  }
  if (spin) knife->world().Destroy(spin);
  knife->transform().SetEulerAngles({0, 0, 0});
}

void KnifeScript::Update() {
  // A tap that lands on the interface is left to it. The tap that starts the level does not also
  // throw, because the two cases are alternatives.
  if (Input::GetMouseButtonDown(0) && !cantPlay && !EventSystem::currentSelectedGameObject() &&
      !EventSystem::tapLandedOnUi()) {
    if (Playable == 0)
      StartLevel();
    else if (!clicked)
      Throw();
  }
  // Per frame of play, whatever its length; a paused game holds the knife still.
  if (clicked && !Time::paused()) transform()->Rotate(kTurnPerFrame);
}

void KnifeScript::StartLevel() {
  // Set first, so the next tap throws; Inst does not reset it, and copies carry the 1 on.
  Playable = 1;
  Log("Start game");
  GameManager* gm = Required(*this, FindGameManager(), "the scene's GameManager");
  if (gm) gm->GenericTracker("af_StartGame");
  if (Services* outside = EngineServices::Current().outside; outside && outside->analytics)
    outside->analytics->ProgressionEvent(ProgressionStatus::Start, "game");
  AppEventSeam::Log(AppEvent::GameStart);
  if (gm) SetTimer(*this, *gm, true);
  if (Animator* camera = Required(*this, MainCameraAnimator(), "an Animator on the main camera"))
    camera->SetInteger("Playable", 1);
  if (auto* mixer = Required(*this, world()->FindObjectOfType<MixerScript>(), "the scene's mixer"))
    mixer->InsFruitCon();
}

void KnifeScript::Throw() {
  clicked = true;
  throwTime_ = Time::timeAsDouble();
  if (Required(*this, audioThrow.get(), "audioThrow")) audioThrow->Play();
  // The idle sway writes the position from its start point, which would work against the physics
  // body once the knife flies.
  if (auto* idle = Required(*this, GetComponent<TrignometricMovement>(), "TrignometricMovement"))
    idle->SetEnabled(false);
  if (auto* body = Required(*this, GetComponent<Rigidbody2D>(), "Rigidbody2D")) {
    // A force moves a dynamic body, not a kinematic one, so the type is changed before the push.
    body->SetBodyType(RigidbodyType2D::Dynamic);
    body->AddForce(kThrowForce, ForceMode2D::Force);
  }
  if (auto* spin = GetComponent<RotateWeapon>()) world()->Destroy(spin);
  // Inst clones this very object, so kInstDelay has to stay shorter than kKnifeLifetime.
  world()->Destroy(gameObject(), kKnifeLifetime);
  Invoke("Inst", kInstDelay);
}

// The copy is made from the thrown knife, so what the throw changed is put back: the waiting
// knife rests on a kinematic body and has not been thrown.
void KnifeScript::Inst() {
  GameObject* copy = world()->Instantiate(*gameObject(), kWaitingAt, {0, 0, 0});
  copy->name = "Knife";
  auto* knife = copy->GetComponent<KnifeScript>();
  knife->clicked = false;
  knife->canCheck = true;
  // In the 0.2 s before this the thrown knife may already have lost the last life. Without this
  // reset the copy would count as having a failed box pending and hand it on when destroyed.
  knife->gameOvDue_ = -1;
  knife->cantPlay = copyBlocked_;
  knife->canSlash = true;
  knife->copyBlocked_ = knife->copyHidden_ = false;
  if (auto* picture = copy->GetComponent<SpriteRenderer>()) picture->SetEnabled(!copyHidden_);
  if (auto* body = copy->GetComponent<Rigidbody2D>()) body->SetBodyType(RigidbodyType2D::Kinematic);
  if (auto* idle = copy->GetComponent<TrignometricMovement>()) idle->SetEnabled(true);
  CheckRotate(copy);
}

void KnifeScript::GreyOut(Collider2D& target) const {
  // With the collider off, this target cannot be hit again by a later knife.
  target.SetEnabled(false);
  if (auto* picture = target.gameObject()->GetComponent<SpriteRenderer>()) {
    picture->sprite = Circle;
    picture->color = kGreyedOut;
  }
}

void KnifeScript::OnTriggerEnter2D(Collider2D& other) {
  if (cantPlay || !canCheck) return;
  GameObject& target = *other.gameObject();
  if (target.CompareTag("Fruits")) {
    if (auto* sound = target.GetComponent<AudioSource>()) sound->Play();
    GreyOut(other);
  } else if (target.CompareTag("Boom") || target.CompareTag("BoomGold")) {
    if (target.CompareTag("BoomGold"))
      if (GameManager* gm = FindGameManager()) gm->SliderReduct(kGoldBombBarCut);
    GreyOut(other);
    HandleOver(true, 1);
  } else if (target.CompareTag("MainCamera")) {
    // Reaching the camera is where the flight is judged. FruitsDes, raised by
    // FruitBlastScript::Cut, tells a hit from a miss.
    if (FruitsDes != 0)
      CheerSeam::CheckPlayWow(false);
    else
      HandleOver(false, 1);
  }
}

void KnifeScript::HandleOver(bool boom, int numLife) {
  // Cleared before anything else, so a knife that hit a bomb does not cost a second life when it
  // reaches the camera.
  canCheck = false;
  if (auto* shaker =
          RequiredOn<CameraShaker>(*this, MainCameraObject(), "a CameraShaker on the main camera"))
    shaker->ShakeOnce(kLossShakeMagnitude, kLossShakeRoughness, kLossShakeFadeIn,
                      kLossShakeFadeOut);
  Device::Vibrate();
  if (auto* label = RequiredOn<AutoDeactive>(*this, Vignette, "an AutoDeactive on Vignette")) {
    if (Required(*this, label->textShow.get(), "the Vignette's textShow"))
      label->textShow->SetText(boom ? "BOOM" : "MISSED");
    Vignette->SetActive(true);
  }
  CheerSeam::CheckPlayWow(true);
  GameManager* gm = Required(*this, FindGameManager(), "the scene's GameManager");
  auto* lives =
      gm ? RequiredOn<LifeController>(*this, gm->lifeControl, "a LifeController on lifeControl")
         : nullptr;
  // The shake, vibration and label have already been dealt with; without a life counter no life is
  // taken and the level goes on.
  if (!lives) return;
  lives->ReductLife(numLife);
  if (lives->CheckGameOver()) {
    SetTimer(*this, *gm, false);
    SetGameOver();
  }
}

// A lost level takes no throw until the failed box is up (the box then takes the taps); the
// thrower, not only the knife that lost, is blocked and hidden.
void KnifeScript::SetGameOver() {
  cantPlay = true;
  // The due time is kept beside the Invoke so that OnDestroy can tell how much of the delay is
  // left.
  gameOvDue_ = Time::timeAsDouble() + kGameOvDelay;
  Invoke("gameOv", kGameOvDelay);
  // If this knife is in flight and is itself the thrower, its copy has yet to be made, and these
  // calls store the block and the hiding for it.
  if (KnifeScript* thrower = Thrower()) {
    thrower->SetThrowBlocked(true);
    thrower->SetPictureVisible(false);
  }
}

// A knife destroyed with the failed box still pending (the level timer ran out on a knife in
// flight) hands the box to another knife, so a lost level always shows it.
void KnifeScript::OnDestroy() {
  if (gameOvDue_ < 0) return;
  Component* heir = world()->FindFirstWhere(KnifeScript::StaticType(), [this](Component& c) {
    return &c != this && !c.gameObject()->isDestroyed();
  });
  if (!heir) return;
  auto* other = static_cast<KnifeScript*>(heir);
  other->gameOvDue_ = gameOvDue_;
  // A knife thrown at 10.0 goes at 11.5. If the level was lost at 11.2, the box is due at 11.7 and
  // the heir opens it after the remaining 0.2 s; a time already past gives 0.
  other->Invoke("gameOv", static_cast<float>(std::max(0.0, gameOvDue_ - Time::timeAsDouble())));
}

void KnifeScript::gameOv() {
  // Cleared first, so this knife's destruction does not pass on a box that has been dealt with.
  gameOvDue_ = -1;
  AppEventSeam::Log(AppEvent::GameEnd);
  AppEventSeam::Log(AppEvent::GameEndEndless);
  GameManager* gm = FindGameManager();
  if (auto* box =
          gm ? RequiredOn<FailedBox>(*this, gm->GameOver, "a FailedBox on GameManager.GameOver")
             : nullptr)
    box->Open();
  // The block ends for this knife and for the thrower, which may be a different one. The picture
  // stays hidden here.
  cantPlay = false;
  if (KnifeScript* thrower = Thrower()) thrower->SetThrowBlocked(false);
}

}  // namespace pp
