/*
 * Turns a target on its hinge and settles what happens when a knife touches it. Start chooses
 * between a constant motor speed and a speed curve, and Update advances the curve when that one
 * was chosen. A trigger contact with a knife whose canSlash is still set goes to Explode for a
 * bomb or to Cut for a fruit. Both write back to the knife: Cut raises its FruitsDes, which
 * multiplies the score and later tells the knife whether its flight missed, and Explode clears
 * canSlash so the same knife cuts nothing more.
 */
#include "throwing/fruit_blast_script.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/components/collider_2d.h"
#include "platform/components/rigidbody_2d.h"
#include "platform/core/class_builder.h"
#include "platform/core/wiring_log.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/time/random.h"
#include "platform/time/time.h"
#include "platform/ui/text.h"
#include "scene/first_run_hint.h"
#include "scene/game_manager.h"
#include "state/modules.h"
#include "targets/curve_spin.h"
#include "throwing/knife_script.h"

namespace pp {

namespace {

constexpr float kPartsLifetime = 2;      // the splash and the score pop-up
constexpr float kExplosionLifetime = 3;  // the bomb's explosion effect
constexpr float kHalfUp = 200, kHalfSideways = 500;

bool IsBomb(const GameObject& o) {
  return o.CompareTag("Boom") || o.CompareTag("BoomGold");
}

// A null half or one without a body is skipped, since Cut passes its parts on unchecked.
void Push(GameObject* half, Vec2 force) {
  if (!half) return;
  if (auto* body = half->GetComponent<Rigidbody2D>()) body->AddForce(force, ForceMode2D::Force);
}

void Spin(GameObject* half) {
  if (!half) return;
  if (auto* body = half->GetComponent<Rigidbody2D>())
    body->AddTorque(static_cast<float>(Random::Range(-500, 500)), ForceMode2D::Force);
}

}  // namespace

PP_DEFINE_COMPONENT(FruitBlastScript)

void FruitBlastScript::Describe(ClassBuilder<FruitBlastScript>& c) {
  c.Field("xScore", &FruitBlastScript::xScore);
  c.Field("hinge", &FruitBlastScript::hinge);
  c.Field("mot", &FruitBlastScript::mot);
  c.Field("gm", &FruitBlastScript::gm);
  c.Field("animationCurves", &FruitBlastScript::animationCurves);
  c.Field("splash", &FruitBlastScript::splash);
  c.Field("halfRight", &FruitBlastScript::halfRight);
  c.Field("halfLeft", &FruitBlastScript::halfLeft);
  c.Field("scorePop", &FruitBlastScript::scorePop);
  c.Field("scoreLabel", &FruitBlastScript::scoreLabel);
  c.Field("useCurves", &FruitBlastScript::useCurves);
  c.Field("indexCurves", &FruitBlastScript::indexCurves);
  c.Field("dauCurves", &FruitBlastScript::dauCurves);
  c.Field("timeCurves", &FruitBlastScript::timeCurves);
  c.Field("speedCurves", &FruitBlastScript::speedCurves);
  c.Field("typeSpin", &FruitBlastScript::typeSpin);
}

void FruitBlastScript::Start() {
  hinge = GetComponent<HingeJoint2D>();
  if (hinge) mot = hinge->motor();
  typeSpin = 0;
  // Without curves typeSpin stays 0 and the target gets the constant motor speed.
  if (!animationCurves.empty()) typeSpin = Random::Range(0, 2);
  if (typeSpin == 1) {
    timeCurves = 0;
    useCurves = true;
    DrawCurveSpin(animationCurves, speedCurves, indexCurves);
  } else {
    useCurves = false;
    mot.motorSpeed = static_cast<float>(Random::Range(100, -100));
    if (hinge) hinge->SetMotor(mot);
  }
  gm = world()->FindObjectOfType<GameManager>();
}

void FruitBlastScript::Update() {
  // indexCurves is a registered field that is also handed to DrawCurveSpin, so it is checked
  // against the list before it is used.
  if (!useCurves || indexCurves < 0 || indexCurves >= static_cast<int>(animationCurves.size()))
    return;
  AdvanceCurveSpin(hinge.get(), animationCurves[indexCurves], Time::deltaTime(), timeCurves,
                   dauCurves, speedCurves);
}

void FruitBlastScript::OnTriggerEnter2D(Collider2D& other) {
  GameObject& from = *other.gameObject();
  if (!from.CompareTag("Knife")) return;
  auto* knife = from.GetComponent<KnifeScript>();
  if (!knife || !knife->canSlash) return;
  if (IsBomb(*gameObject())) {
    // A bomb that has already lost its children has nothing left to explode.
    if (transform()->childCount() > 0) Explode(*knife);
    return;
  }
  Cut(*knife);
}

void FruitBlastScript::Explode(KnifeScript& knife) {
  LogTrace("Xu ly boom no");
  if (Required(*this, Modules::effectExlosion.get(), "the published explosion effect")) {
    GameObject* effect =
        world()->Instantiate(*Modules::effectExlosion, transform()->position(), {0, 0, 0});
    effect->transform().localScale = {0.5f, 0.5f, 0.5f};
    world()->Destroy(effect, kExplosionLifetime);
  }
  // The bomb object itself stays; with its children gone, the childCount test in OnTriggerEnter2D
  // turns later contacts away.
  for (Transform* child : transform()->children()) world()->Destroy(child->gameObject());
  knife.canSlash = false;
}

void FruitBlastScript::Cut(KnifeScript& knife) {
  // The count is raised before it is used, so the first fruit of a flight counts once and later
  // ones more: with xScore 2 and xSpeed 1, the first cut gives 2 x 1 x 1 = 2 points and the third
  // 2 x 3 x 1 = 6.
  ++knife.FruitsDes;
  const int points = xScore * knife.FruitsDes * Modules::xSpeed;
  const std::array<GameObject*, 4> parts{splash.get(), halfRight.get(), halfLeft.get(),
                                         scorePop.get()};
  // A missing part is logged but does not stop the cut; the loops and helpers below skip null
  // entries.
  if (std::find(parts.begin(), parts.end(), nullptr) != parts.end())
    LogMissing(*this, "its parts (splash, halfRight, halfLeft, scorePop)");
  if (Text* label = Required(*this, scoreLabel.get(), "scoreLabel"))
    label->SetText(std::string("+").append(std::to_string(points)));
  if (Required(*this, gm.get(), "the scene's GameManager")) {
    gm->ScoreCount += points;
    gm->ScoreSet();
    // The level bar gets the plain xScore, without the multipliers that went into points.
    gm->SliderSet(xScore);
  }
  if (auto* hint = world()->FindObjectOfType<FirstRunHint>()) hint->FruitCut();
  for (GameObject* part : parts)
    if (part) part->SetActive(true);
  world()->Destroy(parts[0], kPartsLifetime);
  world()->Destroy(parts[3], kPartsLifetime);
  Push(parts[1], {kHalfSideways, kHalfUp});
  Push(parts[2], {-kHalfSideways, kHalfUp});
  Spin(parts[1]);
  Spin(parts[2]);
  for (GameObject* part : parts)
    if (part) part->transform().SetEulerAngles({0, 0, 0});
  // Once detached, the parts no longer move with the fruit or go away with it.
  for (int i = 3; i >= 0; --i)
    if (parts[i]) parts[i]->transform().SetParent(nullptr, true);
}

}  // namespace pp
