/*
 * Turns the plain layout into Box2D bodies and hinges, then advances them step by step. Building
 * gives a body its fixture first, then its mass, then its hinge, and appends it to lists that keep
 * layout order, so a hinge can name an earlier body by index. Stepping runs the solver, adds the
 * transforms to a checksum and puts respawning bodies that fell too low back at the top.
 */
#include "bare_demo_world.h"

namespace pp::bench {
namespace {

constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;

void AddFixture(b2Body* body, const DemoBody& item) {
  b2CircleShape circle;
  b2PolygonShape box;
  b2FixtureDef fd;
  const ColliderDef& c = item.collider;
  if (c.shape == ColliderDef::Circle) {
    circle.m_p.Set(c.offset.x, c.offset.y);
    circle.m_radius = c.radius;
    fd.shape = &circle;
  } else {
    // SetAsBox takes half extents, while the layout gives full sizes.
    box.SetAsBox(c.size.x * 0.5f, c.size.y * 0.5f, b2Vec2(c.offset.x, c.offset.y), 0);
    fd.shape = &box;
  }
  fd.density = 1;
  fd.friction = c.friction;
  fd.restitution = c.bounciness;
  fd.isSensor = c.isTrigger;
  body->CreateFixture(&fd);
}

// A fixed mass with the inertia of the shape, the usual way to give a Box2D body its mass.
void SetMass(b2Body* body, float mass) {
  if (body->GetType() != b2_dynamicBody) return;
  b2MassData data;
  body->GetMassData(&data);
  // The fixture's density of 1 has already given the body a mass, so the inertia scales by the
  // ratio: a shape mass of 0.1 set to 0.5 multiplies it by 5.
  data.I *= mass / data.mass;
  data.mass = mass;
  body->SetMassData(&data);
}

b2BodyType ToB2(BodyType type) {
  if (type == BodyType::Static) return b2_staticBody;
  return type == BodyType::Kinematic ? b2_kinematicBody : b2_dynamicBody;
}

}  // namespace

BareDemoWorld BuildBareDemoWorld(b2World& world, const DemoLayout& layout) {
  BareDemoWorld demo;
  // The world keeps a bare pointer to the counter, which lives on the heap so that its address
  // survives the return of demo; demo must outlive the stepping.
  world.SetContactListener(demo.sensors.get());
  b2BodyDef groundDef;
  b2Body* ground = world.CreateBody(&groundDef);
  for (const DemoBody& item : layout.bodies) {
    b2BodyDef def;
    def.type = ToB2(item.type);
    def.position.Set(item.position.x, item.position.y);
    def.angle = item.angleDeg * kDegToRad;
    def.angularDamping = 0.05f;
    b2Body* body = world.CreateBody(&def);
    AddFixture(body, item);
    SetMass(body, item.mass);
    if (item.hingeTo != kNoHinge) {
      b2RevoluteJointDef hinge;
      b2Body* other = item.hingeTo == kHingeToWorld ? ground : demo.bodies[item.hingeTo];
      hinge.Initialize(other, body, body->GetPosition());
      hinge.enableMotor = true;
      hinge.motorSpeed = item.motor.speedDeg * kDegToRad;
      hinge.maxMotorTorque = item.motor.maxTorque;
      world.CreateJoint(&hinge);
    }
    demo.bodies.push_back(body);
    demo.respawns.push_back(item.respawns);
  }
  return demo;
}

void StepBareDemoWorld(b2World& world, BareDemoWorld& demo) {
  world.Step(kDemoStep, kVelocityIterations, kPositionIterations);
  for (size_t i = 0; i < demo.bodies.size(); ++i) {
    b2Body* body = demo.bodies[i];
    const b2Vec2& p = body->GetPosition();
    demo.checksum += p.x + p.y + body->GetAngle() * kRadToDeg;
    if (demo.respawns[i] && p.y < kDemoRespawnBelowY) {
      Vec2 to = DemoRespawnPoint(demo.respawned++);
      body->SetTransform(b2Vec2(to.x, to.y), 0);
      // SetTransform leaves the velocities alone, so without these resets the body would re-enter
      // at its falling speed.
      body->SetLinearVelocity(b2Vec2_zero);
      body->SetAngularVelocity(0);
    }
  }
}

}  // namespace pp::bench
