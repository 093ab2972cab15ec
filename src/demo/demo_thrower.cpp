/*
 * A press on no UI object, or the registered Throw operation, copies the template at the spawn
 * point, pushes the copy upward and hands it to the world to destroy 4 seconds later.
 */
#include "demo/demo_thrower.h"

#include "platform/components/rigidbody_2d.h"
#include "platform/core/class_builder.h"
#include "platform/core/input.h"
#include "platform/core/world.h"

namespace pp {

PP_DEFINE_COMPONENT(DemoThrower)

void DemoThrower::Describe(ClassBuilder<DemoThrower>& c) {
  c.Field("projectile", &DemoThrower::projectile);
  c.Field("spawnAt", &DemoThrower::spawnAt);
  c.Field("force", &DemoThrower::force);
  c.Field("thrown", &DemoThrower::thrown);
  c.Op("Throw", &DemoThrower::Throw);
}

void DemoThrower::Update() {
  if (Input::GetMouseButtonDown(0) && !EventSystem::currentSelectedGameObject()) Throw();
}

void DemoThrower::Throw() {
  if (!projectile) return;
  GameObject* copy = world()->Instantiate(*projectile, spawnAt, {});
  // A template without a Rigidbody2D gets no push, yet its copy still counts.
  if (auto* rb = copy->GetComponent<Rigidbody2D>()) rb->AddForce({0, force}, ForceMode2D::Force);
  world()->Destroy(copy, 4);
  ++thrown;
}

}  // namespace pp
