/*
 * Describes one test world twice, as a JSON scene for the engine and as bodies made directly in
 * Box2D. Both take ring positions, motor speeds and radii from the helpers and constants at the
 * top, so a change there reaches both; the knife's size, start and force and the motor torques are
 * written out on each side and must be changed together. BareWheelWorld sets up all but the knives
 * in its constructor, and Step then throws, advances and removes them.
 */
#include "wheel_world.h"

#include <cmath>

namespace pp::bench {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kWheelY = 1.8f;
constexpr float kWheelRadius = 1.2f;
constexpr float kBodyRadius = 0.25f;

// Where body i of n sits, on one of three rings.
b2Vec2 BodyPosition(int i, int n) {
  // The radius cycles through 1.2, 1.5 and 1.8 as i grows. For i = 1 of n = 4 the angle is a
  // quarter turn and r is 1.5, which gives (0, 3.3).
  const double a = 2 * kPi * i / n;
  const double r = kWheelRadius + 0.3 * (i % 3);
  return {static_cast<float>(r * std::cos(a)), static_cast<float>(kWheelY + r * std::sin(a))};
}

// Motor speed of body i, degrees per second.
int BodyMotorDeg(int i) {
  // Spreads the speeds over -99 to 100 without a random source, so both worlds get the same ones:
  // body 1 turns at -62, body 5 at 86.
  return (i * 37) % 200 - 99;
}

}  // namespace

nlohmann::json WheelSceneJson(int bodies, const std::string& knifeTemplate) {
  using nlohmann::json;
  json objects = json::array();
  objects.push_back({{"name", "Main Camera"},
                     {"tag", "MainCamera"},
                     {"components", {{{"type", "Camera"}, {"orthographicSize", 5}}}}});
  objects.push_back({{"name", "Wheel"},
                     {"id", "wheel"},
                     {"position", {0, kWheelY}},
                     {"components",
                      {{{"type", "Rigidbody2D"}, {"mass", kPi * kWheelRadius * kWheelRadius}},
                       {{"type", "CircleCollider2D"}, {"radius", kWheelRadius}},
                       {{"type", "HingeJoint2D"},
                        {"useMotor", true},
                        {"motor", {{"motorSpeed", 120}, {"maxMotorTorque", 10000}}}}}}});
  // Counts from 1 as the bare world's loop does, so body i gets the same place and speed in both.
  // Each hinge names the wheel by the id set above.
  for (int i = 1; i <= bodies; ++i) {
    const b2Vec2 p = BodyPosition(i, bodies);
    objects.push_back(
        {{"name", std::string("B").append(std::to_string(i))},
         {"position", {p.x, p.y}},
         {"components",
          {{{"type", "Rigidbody2D"}, {"mass", kPi * kBodyRadius * kBodyRadius}},
           {{"type", "CircleCollider2D"}, {"radius", kBodyRadius}, {"isTrigger", true}},
           {{"type", "HingeJoint2D"},
            {"connectedBody", "#wheel"},
            {"useMotor", true},
            {"motor", {{"motorSpeed", BodyMotorDeg(i)}, {"maxMotorTorque", 100}}}}}}});
  }
  objects.push_back({{"name", "Thrower"},
                     {"components",
                      {{{"type", "DemoThrower"},
                        {"projectile", knifeTemplate},
                        {"spawnAt", {0, -2.5}},
                        {"force", 1300}}}}});
  return {{"settings", {{"physics", {{"ignoreLayerCollisions", json::array()}}}}},
          {"objects", objects}};
}

nlohmann::json KnifeTemplateJson() {
  // The mass is the box's area, 0.135, which matches density 1 on the bare side.
  return {{"name", "Knife"},
          {"tag", "Projectile"},
          {"components",
           {{{"type", "Rigidbody2D"}, {"bodyType", 0}, {"mass", 0.15 * 0.9}, {"gravityScale", 1}},
            {{"type", "BoxCollider2D"}, {"size", {0.15, 0.9}}, {"isTrigger", true}}}}};
}

BareWheelWorld::BareWheelWorld(int bodies) {
  world_.SetContactListener(&listener_);
  // A default body definition is static, which gives the axle something fixed to hold on to.
  b2BodyDef groundDef;
  b2Body* ground = world_.CreateBody(&groundDef);

  b2BodyDef wheelDef;
  wheelDef.type = b2_dynamicBody;
  wheelDef.position = {0, kWheelY};
  b2Body* wheel = world_.CreateBody(&wheelDef);
  b2CircleShape wheelShape;
  wheelShape.m_radius = kWheelRadius;
  wheel->CreateFixture(&wheelShape, 1);
  b2RevoluteJointDef axle;
  // Initialize takes the anchor in world coordinates and derives the local ones from where the
  // bodies are now, so the wheel must already be in place.
  axle.Initialize(ground, wheel, wheel->GetPosition());
  axle.enableMotor = true;
  axle.maxMotorTorque = 10000;
  // Box2D wants radians per second where the scene gives degrees: 120 becomes about 2.09.
  axle.motorSpeed = static_cast<float>(120 * kPi / 180);
  world_.CreateJoint(&axle);

  for (int i = 1; i <= bodies; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = BodyPosition(i, bodies);
    b2Body* b = world_.CreateBody(&def);
    b2CircleShape shape;
    shape.m_radius = kBodyRadius;
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 1;
    // A sensor reports its contacts but pushes nothing away, so the overlapping bodies do not
    // disturb the wheel.
    fixture.isSensor = true;
    b->CreateFixture(&fixture);
    b2RevoluteJointDef hinge;
    hinge.Initialize(wheel, b, b->GetPosition());
    hinge.enableMotor = true;
    hinge.maxMotorTorque = 100;
    hinge.motorSpeed = static_cast<float>(BodyMotorDeg(i) * kPi / 180);
    world_.CreateJoint(&hinge);
  }
}

void BareWheelWorld::Step() {
  ++steps_;
  // Counting starts before this test, so the first knife flies at step 25, after half a second at
  // 0.02 s a step.
  if (steps_ % 25 == 0) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = {0, -2.5f};
    b2Body* k = world_.CreateBody(&def);
    b2PolygonShape shape;
    // SetAsBox takes half extents, so this is the 0.15 x 0.9 knife.
    shape.SetAsBox(0.075f, 0.45f);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 1;
    fixture.isSensor = true;
    k->CreateFixture(&fixture);
    // Applied for one step only, as Box2D clears forces after stepping by default: an impulse of
    // 1300 * 0.02 = 26.
    k->ApplyForceToCenter({0, 1300}, true);
    knives_.push_back({k, steps_});
  }
  world_.Step(0.02f, 8, 3);
  // Knives are appended in order of birth, so the oldest is in front and the loop can stop at the
  // first young one. The knife of step 25 goes at the end of step 100.
  while (!knives_.empty() && steps_ - knives_.front().born >= 75) {
    world_.DestroyBody(knives_.front().body);
    knives_.pop_front();
  }
}

}  // namespace pp::bench
