/*
 * Builds the layout through PhysicsWorld and steps it, reading back transforms and returning
 * fallen bodies to the top. The order of creation, checksum and respawns mirrors the bare Box2D
 * build, which keeps the two simulations comparable.
 */
#include "demo_world.h"

namespace pp::bench {

DemoWorld BuildDemoWorld(PhysicsWorld& world, const DemoLayout& layout) {
  DemoWorld demo;
  for (const DemoBody& item : layout.bodies) {
    BodyDef def;
    def.type = item.type;
    def.position = item.position;
    def.angleDeg = item.angleDeg;
    def.mass = item.mass;
    BodyId body = world.CreateBody(def);
    world.AddCollider(body, item.collider);
    if (item.hingeTo != kNoHinge) {
      HingeDef hinge;
      hinge.body = body;
      // A world hinge leaves connected at its default; otherwise the target must already be in
      // demo.bodies, so it has to come earlier in the layout.
      if (item.hingeTo != kHingeToWorld) hinge.connected = demo.bodies[item.hingeTo];
      hinge.useMotor = true;
      hinge.motor = item.motor;
      world.AddHinge(hinge);
    }
    demo.bodies.push_back(body);
    demo.respawns.push_back(item.respawns);
  }
  return demo;
}

void StepDemoWorld(PhysicsWorld& world, DemoWorld& demo) {
  world.Step(kDemoStep);
  demo.triggerEnters += world.TriggerEnters().size();
  for (size_t i = 0; i < demo.bodies.size(); ++i) {
    Vec2 p = world.GetPosition(demo.bodies[i]);
    demo.checksum += p.x + p.y + world.GetAngleDeg(demo.bodies[i]);
    if (demo.respawns[i] && p.y < kDemoRespawnBelowY) {
      // The counter is read before it is raised, so the first fallen body gets point 0.
      world.SetTransform(demo.bodies[i], DemoRespawnPoint(demo.respawned++), 0);
      world.SetVelocity(demo.bodies[i], {0, 0});
      world.SetAngularVelocityDeg(demo.bodies[i], 0);
    }
  }
}

}  // namespace pp::bench
