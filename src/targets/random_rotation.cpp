/*
 * Hangs the targets spawned by a wheel's slots on its body and then drives the hinge motor. Start
 * schedules CreateSpin, which picks one of two drivers: RanAng, which keeps rescheduling itself
 * through Invokes, or the curve playhead that Update advances each frame.
 */
#include "targets/random_rotation.h"

#include <string>

#include "platform/components/rigidbody_2d.h"
#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "platform/store/player_prefs.h"
#include "platform/time/random.h"
#include "platform/time/time.h"
#include "state/saved_keys.h"
#include "targets/curve_spin.h"
#include "targets/random_fruits.h"

namespace pp {

PP_DEFINE_COMPONENT(RandomRotation)

void RandomRotation::Describe(ClassBuilder<RandomRotation>& c) {
  c.Field("hinge", &RandomRotation::hinge);
  c.Field("mot", &RandomRotation::mot);
  c.Field("RotSpeed", &RandomRotation::RotSpeed);
  c.Field("animationCurves", &RandomRotation::animationCurves);
  c.Field("useCurves", &RandomRotation::useCurves);
  c.Field("indexCurves", &RandomRotation::indexCurves);
  c.Field("dauCurves", &RandomRotation::dauCurves);
  c.Field("timeCurves", &RandomRotation::timeCurves);
  c.Field("speedCurves", &RandomRotation::speedCurves);
  c.Field("typeSpin", &RandomRotation::typeSpin);
  c.Op("CreateSpin", &RandomRotation::CreateSpin);
  c.Op("RanAng", &RandomRotation::RanAng);
  c.Op("Invokes", &RandomRotation::Invokes);
}

void RandomRotation::Start() {
  hinge = GetComponent<HingeJoint2D>();
  // The delay gives the slots time to spawn their content, which CreateSpin reads.
  Invoke("CreateSpin", 0.1f);
}

void RandomRotation::CreateSpin() {
  auto* body = GetComponent<Rigidbody2D>();
  const Transform& wheel = *transform();
  for (const Transform* child : wheel.children()) {
    const auto* slot = child->gameObject()->GetComponent<RandomFruits>();
    GameObject* target = slot ? slot->content.value.get() : nullptr;
    HingeJoint2D* joint = target ? target->GetComponent<HingeJoint2D>() : nullptr;
    if (!joint) {
      Log("Wheel " + gameObject()->name + ": slot " + child->gameObject()->name +
          " holds no jointed target");
      continue;
    }
    joint->SetConnectedBody(body);
  }
  typeSpin = 0;
  if (!animationCurves.empty()) {
    const int level = PlayerPrefs::GetInt(SavedKeys::kLevCount, 0);
    // The upper bound is exclusive: below level 50 the draw is 0 or 1, so curves come up half the
    // time; from 50 it is 0 to 2, so two times in three. Both 1 and 2 mean curve mode.
    typeSpin = Random::Range(0, level < 50 ? 2 : 3);
  }
  if (typeSpin != 0) {
    timeCurves = 0;
    useCurves = true;
    DrawCurveSpin(animationCurves, speedCurves, indexCurves);
  } else {
    useCurves = false;
    RanAng();
  }
}

void RandomRotation::RanAng() {
  // Leaving here also skips Invokes, so without a hinge the chain of redraws ends.
  if (!hinge) return;
  mot = hinge->motor();
  mot.motorSpeed = static_cast<float>(Random::Range(300, -300));
  // A draw of 40 is swapped for a RotSpeed entry, while 101 stands.
  if (mot.motorSpeed <= 100 && mot.motorSpeed >= -100) {
    if (RotSpeed.empty())
      Log("Wheel " + gameObject()->name + " has no RotSpeed; keeping a slow speed");
    else
      mot.motorSpeed = RotSpeed[Random::Range(0, static_cast<int>(RotSpeed.size()))];
  }
  hinge->SetMotor(mot);
  Invokes();
}

void RandomRotation::Invokes() {
  Invoke("RanAng", Random::Range(2.2f, 7.2f));
}

void RandomRotation::Update() {
  // Also keeps the wheel idle until CreateSpin has chosen curve mode.
  if (!useCurves || indexCurves < 0 || indexCurves >= static_cast<int>(animationCurves.size()))
    return;
  AdvanceCurveSpin(hinge.get(), animationCurves[indexCurves], Time::deltaTime(), timeCurves,
                   dauCurves, speedCurves);
  // Copies back the motor so `mot` shows the speed just set.
  if (hinge) mot = hinge->motor();
}

}  // namespace pp
