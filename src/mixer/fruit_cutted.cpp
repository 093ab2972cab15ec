/*
 * Turns a newly cut piece into a solid falling body after a short delay; a piece without a body or
 * collider skips that step.
 */
#include "mixer/fruit_cutted.h"

#include "platform/components/collider_2d.h"
#include "platform/components/rigidbody_2d.h"
#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"

namespace pp {

namespace {
constexpr int kMixerLayer = 8;  // collides with the funnel and the mixer (scene settings)
}

PP_DEFINE_COMPONENT(FruitCutted)

void FruitCutted::Describe(ClassBuilder<FruitCutted>& c) {
  c.Field("juice", &FruitCutted::juice).Required();
  // Start's Invoke names the operation by this text, so both strings must stay the same.
  c.Op("MoveToMixer", &FruitCutted::MoveToMixer);
}

void FruitCutted::Start() {
  Invoke("MoveToMixer", 0.2f);
}

void FruitCutted::MoveToMixer() {
  gameObject()->SetLayer(kMixerLayer);
  if (auto* body = GetComponent<Rigidbody2D>()) body->SetDrag(0);
  if (auto* collider = GetComponent<Collider2D>()) collider->SetTrigger(false);
}

}  // namespace pp
