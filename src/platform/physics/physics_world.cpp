/*
 * Wraps a Box2D world behind generation-checked handles, so that calls on dead bodies, colliders
 * and hinges do nothing or return a default. Each object has a pool record that keeps what the
 * library does not, such as the wanted mass, the layer or the hinge definition, and links bodies
 * to their colliders and joints in both directions. Input is cleaned or refused before it reaches
 * the library. Changes that may start contacts wake the bodies nearby, and filter changes also
 * request a pair search. Step runs that search first, then the simulation, whose trigger contacts
 * are collected for TriggerEnters until the next Step.
 */
#include "platform/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <string>

#include "platform/physics/convex_hull.h"
#include "platform/physics/slot_pool.h"

namespace pp {
namespace {

constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;
// Polygon corners at least this far apart and shapes at least this thick are never welded
// or judged degenerate by the library, whose assertions would abort the process.
constexpr float kMinExtent = b2_linearSlop;
// With r = 0.5, r^2 / 2 is 0.125, so a body of mass 4 without colliders gets an inertia of 0.5 and
// can still be turned by torque.
constexpr float kColliderlessInertiaPerMass = 0.125f;  // uniform disc of diameter 1: m r^2 / 2

void Log(const std::string& line) {
  std::cerr << "physics: " << line << '\n';
}

// Non-finite values are replaced here because a single NaN in a position or velocity would spread
// through the solver to the bodies it touches.
float Finite(float value, float fallback, const char* what) {
  if (std::isfinite(value)) return value;
  Log(std::string("non-finite ") + what + " replaced by " + std::to_string(fallback));
  return fallback;
}

// NaN and infinity have already become 0 after the first line, so one bad value is logged once,
// not twice.
float NonNegative(float value, const char* what) {
  value = Finite(value, 0, what);
  if (value >= 0) return value;
  Log(std::string("negative ") + what + " replaced by 0");
  return 0;
}

// Zero is refused too: the stored mass is what GetMass reports and what ApplyMass scales by, so it
// has to be usable as it stands.
float PositiveMass(float mass) {
  if (std::isfinite(mass) && mass > 0) return mass;
  Log("mass must be positive; using 1");
  return 1;
}

Vec2 Finite(Vec2 v, const char* what) {
  return {Finite(v.x, 0, what), Finite(v.y, 0, what)};
}

// Layers index `masks` and serve as shift counts in 32-bit masks, so a value outside the range
// would read past the array or make the shift undefined.
bool ValidLayer(int layer) {
  if (layer >= 0 && layer < kLayerCount) return true;
  Log("layer " + std::to_string(layer) + " is outside 0.." + std::to_string(kLayerCount - 1));
  return false;
}

b2Vec2 ToB2(Vec2 v) {
  return {v.x, v.y};
}
Vec2 FromB2(b2Vec2 v) {
  return {v.x, v.y};
}

b2BodyType ToB2(BodyType type) {
  switch (type) {
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Static:
      return b2_staticBody;
    case BodyType::Dynamic:
      break;
  }
  // Dynamic leaves the switch to end up here, and so would a value outside the enum.
  return b2_dynamicBody;
}

BodyType FromB2(b2BodyType type) {
  if (type == b2_kinematicBody) return BodyType::Kinematic;
  if (type == b2_staticBody) return BodyType::Static;
  return BodyType::Dynamic;
}

// Both shapes live in the caller's frame; Build points `shape` at the one in use, or leaves it
// null when the definition is refused.
struct ShapeStorage {
  b2CircleShape circle;
  b2PolygonShape polygon;
  // Points into this same object, so a copied ShapeStorage would still refer to the original's
  // shapes. Null doubles as the failure result that AddCollider tests.
  const b2Shape* shape = nullptr;

  void Build(const ColliderDef& def) {
    // The offset is checked once for all three shapes; the builders below only check their own
    // dimensions.
    if (!std::isfinite(def.offset.x) || !std::isfinite(def.offset.y)) {
      Log("collider refused: non-finite offset");
      return;
    }
    switch (def.shape) {
      case ColliderDef::Circle:
        return BuildCircle(def);
      case ColliderDef::Box:
        return BuildBox(def);
      case ColliderDef::Polygon:
        return BuildPolygon(def);
    }
    Log("collider refused: unknown shape");
  }

 private:
  void BuildCircle(const ColliderDef& def) {
    // Written as a negated >= so that a NaN radius, for which every comparison is false, is
    // refused as well.
    if (!(def.radius >= kMinExtent && std::isfinite(def.radius))) {
      Log("circle collider refused: radius " + std::to_string(def.radius));
      return;
    }
    circle.m_p = ToB2(def.offset);
    circle.m_radius = def.radius;
    shape = &circle;
  }

  void BuildBox(const ColliderDef& def) {
    Vec2 s = def.size;
    if (!(s.x >= kMinExtent && s.y >= kMinExtent && std::isfinite(s.x) && std::isfinite(s.y))) {
      Log("box collider refused: size " + std::to_string(s.x) + " x " + std::to_string(s.y));
      return;
    }
    // SetAsBox takes half extents: a size of 2 x 1 becomes 1 and 0.5, centred on the offset and
    // not rotated against the body.
    polygon.SetAsBox(s.x * 0.5f, s.y * 0.5f, ToB2(def.offset), 0);
    shape = &polygon;
  }

  void BuildPolygon(const ColliderDef& def) {
    std::vector<Vec2> points;
    for (Vec2 p : def.points) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
        Log("polygon collider refused: non-finite point");
        return;
      }
      // The offset goes in before the hull is built, so the checks below see the same rounded
      // coordinates that the library will get.
      points.push_back(p + def.offset);
    }
    std::vector<Vec2> hull = ConvexHull(points, kMinExtent);
    // The limit applies to hull corners, not to input points: a square given with an extra point
    // in its middle has four corners and passes. The upper bound also protects the fixed `corners`
    // array. Fewer than three corners need no test of their own, since MinimumWidth is then 0 and
    // fails the second condition.
    if (hull.size() > b2_maxPolygonVertices || MinimumWidth(hull) < kMinExtent) {
      Log("polygon collider refused: its convex hull has " + std::to_string(hull.size()) +
          " corners (3.." + std::to_string(b2_maxPolygonVertices) + " needed) and width " +
          std::to_string(MinimumWidth(hull)));
      return;
    }
    std::array<b2Vec2, b2_maxPolygonVertices> corners;
    std::transform(hull.begin(), hull.end(), corners.begin(), [](Vec2 v) { return ToB2(v); });
    polygon.Set(corners.data(), static_cast<int32>(hull.size()));
    shape = &polygon;
  }
};

// Initial capacities only; the lists grow beyond them when needed.
constexpr size_t kUsualColliders = 2, kUsualJoints = 16;  // a wheel holds its targets by hinges

struct BodyRecord {
  b2Body* body;
  // The requested mass, kept apart from the library's because Box2D recomputes its own from the
  // fixtures whenever they or the body type change. It also outlasts a spell as a static or
  // kinematic body.
  float mass;
  uint64_t userData;
  // Mirrors ColliderRecord::body: AddCollider and DestroyCollider change both sides together, and
  // DestroyBody uses the list to retire the handles.
  std::vector<ColliderId> colliders;
  std::vector<JointId> joints;  // every joint with this body on either side
};

struct ColliderRecord {
  // A fixture carries just a slot index, so the full handle with its generation is stored here for
  // BeginContact to report.
  ColliderId self;
  BodyId body;
  // Null only inside AddCollider, between adding the record and creating the fixture.
  b2Fixture* fixture = nullptr;
  int layer;
  // A disabled collider keeps its fixture and so still counts towards the body's inertia and
  // centre of mass; ShouldCollide merely turns down its pairs.
  bool enabled = true;
  uint64_t userData;
};

struct JointRecord {
  // The whole definition is kept because a Box2D joint cannot change its bodies: Reconnect
  // destroys it and builds another from this.
  HingeDef def;  // connectedAnchor is kept current when autoConnectedAnchor is set
  b2RevoluteJoint* joint = nullptr;
};

}  // namespace

struct PhysicsWorld::Impl final : b2ContactFilter, b2ContactListener {
  explicit Impl(Vec2 gravity) : world(ToB2(gravity)) {
    world.SetContactFilter(this);
    world.SetContactListener(this);
    b2BodyDef def;
    // A default definition gives a static body at the origin without rotation, so its local points
    // equal world points. It has no handle and is not part of BodyCount.
    ground = world.CreateBody(&def);
    masks.fill(kAllLayers);
  }

  b2World world;
  b2Body* ground;  // static, at the origin: the "world" end of hinges
  SlotPool<BodyId, BodyRecord> bodies;
  SlotPool<ColliderId, ColliderRecord> colliders;
  SlotPool<JointId, JointRecord> joints;
  std::array<uint32_t, kLayerCount> masks;
  std::vector<TriggerContact> enters;
  // Reused by DestroyBody so that destroying bodies does not allocate a new list each time.
  std::vector<JointId> jointScratch;
  // Set by filter changes and cleared by Step, so many changes between two steps cost one search.
  bool pairSearchDue = false;

  // Null for empty and dead handles alike; the setters and getters below rely on this to ignore
  // them.
  b2Body* Body(BodyId id) const {
    const BodyRecord* r = bodies.Get(id);
    return r ? r->body : nullptr;
  }

  // The index alone identifies the record because a collider's fixture is destroyed along with its
  // record, before the slot can serve another one.
  const ColliderRecord& Collider(b2Fixture* f) const {
    return *colliders.AtIndex(static_cast<uint32_t>(f->GetUserData().pointer));
  }

  // Replaces Box2D's own category and group filtering. Both layers must agree: if the mask of
  // layer 2 lacks bit 5, the two stay apart even when the mask of layer 5 has bit 2. The shift
  // binds tighter than the &, so each term tests one bit.
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    const ColliderRecord& a = Collider(fa);
    const ColliderRecord& b = Collider(fb);
    return a.enabled && b.enabled && (masks[a.layer] >> b.layer & 1u) &&
           (masks[b.layer] >> a.layer & 1u);
  }

  // Runs while the library is stepping, when bodies and fixtures must not be created or destroyed,
  // so it only records the contact. User data is copied now because the colliders may be gone when
  // the list is read.
  void BeginContact(b2Contact* contact) override {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (!fa->IsSensor() && !fb->IsSensor()) return;
    const ColliderRecord& a = Collider(fa);
    const ColliderRecord& b = Collider(fb);
    enters.push_back({a.self, b.self, a.userData, b.userData});
  }

  // The library derives mass and inertia from collider areas (density 1); the body's own mass
  // replaces the total and scales the inertia by the same factor.
  static void ApplyMass(const BodyRecord& r) {
    b2Body* b = r.body;
    if (b->GetType() != b2_dynamicBody) return;
    // Starts again from the fixtures' own values; otherwise a second call would scale an inertia
    // that was already scaled.
    b->ResetMassData();
    b2MassData data;
    b->GetMassData(&data);
    if (b->GetFixtureList() == nullptr) {
      data.center.SetZero();
      data.I = r.mass * kColliderlessInertiaPerMass;
    } else {
      // A centred 2 x 1 box has area and mass 2 and inertia 0.833. For a wanted mass of 3 the
      // factor is 1.5, giving 1.25, which is what a uniform box of mass 3 has. The centre of mass
      // stays where the fixtures put it.
      data.I *= r.mass / data.mass;
    }
    data.mass = r.mass;
    b->SetMassData(&data);
  }

  // The library updates no contact between two sleeping or static bodies, so anything that may
  // start a contact wakes the bodies the fixture overlaps, its own included.
  struct WakeEach final : b2QueryCallback {
    bool ReportFixture(b2Fixture* f) override {
      f->GetBody()->SetAwake(true);
      return true;
    }
  };

  void WakeAround(b2Fixture* f) {
    WakeEach wake;
    b2Body* body = f->GetBody();
    body->SetAwake(true);
    // The fixtures of a disabled body are not in the broad phase and touch nothing, so there is no
    // neighbour to wake.
    if (!body->IsEnabled()) return;
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);  // our shapes have one child
    world.QueryAABB(&wake, box);
  }

  void WakeAround(b2Body* b) {
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) WakeAround(f);
    // Needed for a body without fixtures, for which the loop does nothing.
    b->SetAwake(true);
  }

  // Applies a change of filtering data. Pairs it allows anew are found before the next step,
  // which the library would otherwise leave to the end of that step.
  void Refilter(const ColliderRecord& c) {
    // Marks existing contacts to be filtered again, so pairs no longer allowed are dropped in the
    // next step.
    c.fixture->Refilter();
    WakeAround(c.fixture);
    pairSearchDue = true;
  }

  void Step(float dt) {
    if (pairSearchDue) {
      // Outside a step the search only creates contacts: no callback runs but the filter.
      const_cast<b2ContactManager&>(world.GetContactManager()).FindNewContacts();
      pairSearchDue = false;
    }
    world.Step(dt, kVelocityIterations, kPositionIterations);
  }

  b2Body* ConnectedEnd(const HingeDef& def) const {
    return def.connected ? Body(def.connected) : ground;
  }

  // Both ends must be alive. Used for new hinges and for reconnected ones, so everything the joint
  // needs has to come from `def`.
  void BuildJoint(JointRecord& r) {
    b2Body* body = Body(r.def.body);
    b2Body* other = ConnectedEnd(r.def);
    if (r.def.autoConnectedAnchor) {
      // For a body at (3, 0) without rotation and an anchor of (1, 0), the world point is (4, 0);
      // held to the world, that becomes the connected anchor. The two anchors then coincide and
      // the new joint does not pull.
      r.def.connectedAnchor = FromB2(other->GetLocalPoint(body->GetWorldPoint(ToB2(r.def.anchor))));
    }
    b2RevoluteJointDef jd;
    jd.bodyA = other;
    // The hinged body is B because Box2D measures the joint's angle and speed as B relative to A,
    // which makes a positive motor speed turn it counter-clockwise.
    jd.bodyB = body;
    jd.localAnchorA = ToB2(r.def.connectedAnchor);
    jd.localAnchorB = ToB2(r.def.anchor);
    // Takes the present relative rotation as angle zero of the joint.
    jd.referenceAngle = body->GetAngle() - other->GetAngle();
    jd.enableMotor = r.def.useMotor;
    jd.motorSpeed = r.def.motor.speedDeg * kDegToRad;
    jd.maxMotorTorque = r.def.motor.maxTorque;
    r.joint = static_cast<b2RevoluteJoint*>(world.CreateJoint(&jd));
  }

  // A connected body must be empty (the world) or alive, and differ from the joint's body.
  bool ValidConnection(BodyId body, BodyId connected) const {
    if (connected && !bodies.Get(connected)) {
      Log("hinge refused: the connected body is dead");
      return false;
    }
    // An empty `connected` cannot match here, because the joint's own body is alive and so has a
    // non-zero generation.
    if (connected == body) {
      Log("hinge refused: a body cannot be hinged to itself");
      return false;
    }
    return true;
  }

  // Swaps the library joint under an unchanged JointId, so handles held by callers stay valid. The
  // joint must be alive and the connection already checked.
  void Reconnect(JointId id, BodyId connected) {
    JointRecord& r = *joints.Get(id);
    world.DestroyJoint(r.joint);
    // Has to come before `def.connected` is overwritten, while the old end is still known. For the
    // world end the handle is empty, Get gives null, and no list is touched.
    if (BodyRecord* old = bodies.Get(r.def.connected)) std::erase(old->joints, id);
    r.def.connected = connected;
    if (BodyRecord* now = bodies.Get(connected)) now->joints.push_back(id);
    BuildJoint(r);
  }

  // The joint's connected body is going away: hold the body to the world where it is now.
  void PinToWorld(JointId id) {
    JointRecord& r = *joints.Get(id);
    // Matters when autoConnectedAnchor is off, as the stored anchor is then in the old body's
    // frame; when it is on, BuildJoint arrives at the same point again.
    r.def.connectedAnchor = FromB2(Body(r.def.body)->GetWorldPoint(ToB2(r.def.anchor)));
    Reconnect(id, {});
  }

  void DestroyJoint(JointId id) {
    JointRecord* r = joints.Get(id);
    if (!r) return;
    world.DestroyJoint(r->joint);
    // Both bodies must forget the id, or DestroyBody would later look up a joint that no longer
    // exists.
    for (BodyId end : {r->def.body, r->def.connected}) {
      if (BodyRecord* b = bodies.Get(end)) std::erase(b->joints, id);
    }
    joints.Remove(id);
  }
};

PhysicsWorld::PhysicsWorld(Vec2 gravity)
    : impl_(std::make_unique<Impl>(Finite(gravity, "gravity"))) {}
PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::CreateBody(const BodyDef& def) {
  b2BodyDef bd;
  bd.type = ToB2(def.type);
  bd.position = ToB2(Finite(def.position, "body position"));
  bd.angle = Finite(def.angleDeg, 0, "body angle") * kDegToRad;
  bd.gravityScale = Finite(def.gravityScale, 1, "gravity scale");
  bd.linearDamping = NonNegative(def.linearDrag, "linear drag");
  bd.angularDamping = NonNegative(def.angularDrag, "angular drag");
  bd.fixedRotation = def.fixedRotation;
  bd.enabled = def.enabled;
  b2Body* body = impl_->world.CreateBody(&bd);
  const float mass = PositiveMass(def.mass);
  BodyId id = impl_->bodies.AddReusing([&](BodyRecord& r) {
    r.body = body;
    r.mass = mass;
    r.userData = def.userData;
    // Bodies come and go all the time: the lists keep their capacity, with room for the usual
    // few from the start.
    r.colliders.clear();
    r.joints.clear();
    r.colliders.reserve(kUsualColliders);
    r.joints.reserve(kUsualJoints);
  });
  // Gives the new body its mass and, as it has no colliders yet, the substitute inertia.
  Impl::ApplyMass(*impl_->bodies.Get(id));
  return id;
}

// A hinge is destroyed with its own body but outlives its connected body, pinned to the world
// instead.
void PhysicsWorld::DestroyBody(BodyId id) {
  BodyRecord* r = impl_->bodies.Get(id);
  if (!r) return;
  // Destroying a joint edits the list, so the walk goes over a copy.
  std::vector<JointId>& joints = impl_->jointScratch;
  joints.assign(r->joints.begin(), r->joints.end());
  // Joints go before the body, because Box2D destroys the joints attached to a body along with it
  // and would leave the pointers in the joint records dangling.
  for (JointId j : joints) {
    if (impl_->joints.Get(j)->def.body == id) {
      impl_->DestroyJoint(j);
    } else {
      impl_->PinToWorld(j);
    }
  }
  // Only the records and handles are retired here; the fixtures go with the body in the next call.
  for (ColliderId c : r->colliders) impl_->colliders.Remove(c);
  impl_->world.DestroyBody(r->body);
  impl_->bodies.Remove(id);
}

bool PhysicsWorld::IsAlive(BodyId id) const {
  return impl_->bodies.Get(id) != nullptr;
}
size_t PhysicsWorld::BodyCount() const {
  return impl_->bodies.size();
}

void PhysicsWorld::SetBodyType(BodyId id, BodyType type) {
  if (BodyRecord* r = impl_->bodies.Get(id)) {
    r->body->SetType(ToB2(type));
    // SetType makes Box2D recompute the mass from the fixtures, so the body's own mass has to be
    // applied again.
    Impl::ApplyMass(*r);
    impl_->WakeAround(r->body);
  }
}

BodyType PhysicsWorld::GetBodyType(BodyId id) const {
  b2Body* b = impl_->Body(id);
  return b ? FromB2(b->GetType()) : BodyType::Static;
}

void PhysicsWorld::SetTransform(BodyId id, Vec2 position, float angleDeg) {
  if (b2Body* b = impl_->Body(id)) {
    // Position and angle are both replaced. A hinge keeps its anchors, so a body held to the world
    // is pulled back unless RepinToWorld follows.
    b->SetTransform(ToB2(Finite(position, "position")), Finite(angleDeg, 0, "angle") * kDegToRad);
    // A moved body that is awake meets whatever it now overlaps; a static one cannot be awake.
    if (b->GetType() == b2_staticBody) {
      impl_->WakeAround(b);
    } else {
      b->SetAwake(true);
    }
  }
}

Vec2 PhysicsWorld::GetPosition(BodyId id) const {
  b2Body* b = impl_->Body(id);
  return b ? FromB2(b->GetPosition()) : Vec2{};
}

float PhysicsWorld::GetAngleDeg(BodyId id) const {
  b2Body* b = impl_->Body(id);
  return b ? b->GetAngle() * kRadToDeg : 0;
}

void PhysicsWorld::SetVelocity(BodyId id, Vec2 velocity) {
  if (b2Body* b = impl_->Body(id)) b->SetLinearVelocity(ToB2(Finite(velocity, "velocity")));
}

Vec2 PhysicsWorld::GetVelocity(BodyId id) const {
  b2Body* b = impl_->Body(id);
  return b ? FromB2(b->GetLinearVelocity()) : Vec2{};
}

void PhysicsWorld::SetAngularVelocityDeg(BodyId id, float degPerSecond) {
  if (b2Body* b = impl_->Body(id)) {
    b->SetAngularVelocity(Finite(degPerSecond, 0, "angular velocity") * kDegToRad);
  }
}

float PhysicsWorld::GetAngularVelocityDeg(BodyId id) const {
  b2Body* b = impl_->Body(id);
  return b ? b->GetAngularVelocity() * kRadToDeg : 0;
}

void PhysicsWorld::SetGravityScale(BodyId id, float scale) {
  if (b2Body* b = impl_->Body(id)) b->SetGravityScale(Finite(scale, 1, "gravity scale"));
}

void PhysicsWorld::SetLinearDrag(BodyId id, float drag) {
  if (b2Body* b = impl_->Body(id)) b->SetLinearDamping(NonNegative(drag, "linear drag"));
}

void PhysicsWorld::SetAngularDrag(BodyId id, float drag) {
  if (b2Body* b = impl_->Body(id)) b->SetAngularDamping(NonNegative(drag, "angular drag"));
}

void PhysicsWorld::SetFixedRotation(BodyId id, bool fixed) {
  if (BodyRecord* r = impl_->bodies.Get(id)) {
    r->body->SetFixedRotation(fixed);
    // Changing this flag also resets the mass in the library.
    Impl::ApplyMass(*r);
  }
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
  if (BodyRecord* r = impl_->bodies.Get(id)) {
    r->mass = PositiveMass(mass);
    Impl::ApplyMass(*r);
  }
}

// Gives the stored mass for static and kinematic bodies too, although the library treats them as
// having none.
float PhysicsWorld::GetMass(BodyId id) const {
  const BodyRecord* r = impl_->bodies.Get(id);
  return r ? r->mass : 0;
}

float PhysicsWorld::GetInertia(BodyId id) const {
  b2Body* b = impl_->Body(id);
  if (!b || b->GetType() != b2_dynamicBody) return 0;
  b2Vec2 c = b->GetLocalCenter();
  // Box2D reports inertia about the body's origin; this moves it to the centre of mass. With mass
  // 2, centre (1, 0) and 2.5 about the origin, the result is 2.5 - 2 * 1 = 0.5.
  return b->GetInertia() - b->GetMass() * b2Dot(c, c);
}

void PhysicsWorld::SetEnabled(BodyId id, bool enabled) {
  b2Body* b = impl_->Body(id);
  if (!b || b->IsEnabled() == enabled) return;
  b->SetEnabled(enabled);
  // Comes after SetEnabled, since WakeAround skips the neighbours of a body that is still
  // disabled.
  if (enabled) impl_->WakeAround(b);
}

bool PhysicsWorld::IsEnabled(BodyId id) const {
  b2Body* b = impl_->Body(id);
  return b && b->IsEnabled();
}

uint64_t PhysicsWorld::GetUserData(BodyId id) const {
  const BodyRecord* r = impl_->bodies.Get(id);
  return r ? r->userData : 0;
}

void PhysicsWorld::AddForce(BodyId id, Vec2 force, ForceMode mode) {
  b2Body* b = impl_->Body(id);
  if (!b) return;
  b2Vec2 f = ToB2(Finite(force, "force"));
  // For mass 2, a force of 10 over a step of 0.02 s adds 0.1 to the velocity, while an impulse of
  // 10 adds 5 at once. Both wake the body; the library ignores both for bodies that are not
  // dynamic.
  if (mode == ForceMode::Force) {
    b->ApplyForceToCenter(f, true);
  } else {
    b->ApplyLinearImpulseToCenter(f, true);
  }
}

void PhysicsWorld::AddTorque(BodyId id, float torque, ForceMode mode) {
  b2Body* b = impl_->Body(id);
  if (!b) return;
  torque = Finite(torque, 0, "torque");
  if (mode == ForceMode::Force) {
    b->ApplyTorque(torque, true);
  } else {
    b->ApplyAngularImpulse(torque, true);
  }
}

ColliderId PhysicsWorld::AddCollider(BodyId body, const ColliderDef& def) {
  BodyRecord* owner = impl_->bodies.Get(body);
  if (!owner) {
    Log("collider refused: its body is dead");
    return {};
  }
  ShapeStorage shape;
  shape.Build(def);
  if (!shape.shape) return {};
  // A bad layer does not refuse the collider: it is logged and layer 0 is used.
  int layer = ValidLayer(def.layer) ? def.layer : 0;
  // The record comes first because the fixture's user data needs its slot index; the handle and
  // the fixture are filled in once they exist.
  ColliderId id = impl_->colliders.Add({{}, body, nullptr, layer, true, def.userData});
  ColliderRecord& c = *impl_->colliders.Get(id);
  c.self = id;
  b2FixtureDef fd;
  // Box2D clones the shape, so the local ShapeStorage only has to last until CreateFixture
  // returns.
  fd.shape = shape.shape;
  // ApplyMass counts on a non-zero density: it divides by the total mass the fixtures give.
  // Triggers get it as well and so affect inertia and centre.
  fd.density = 1;
  fd.friction = NonNegative(def.friction, "friction");
  fd.restitution = NonNegative(def.bounciness, "bounciness");
  fd.isSensor = def.isTrigger;
  fd.userData.pointer = id.index;
  c.fixture = owner->body->CreateFixture(&fd);
  owner->colliders.push_back(id);
  Impl::ApplyMass(*owner);
  impl_->WakeAround(c.fixture);
  return id;
}

void PhysicsWorld::DestroyCollider(ColliderId id) {
  ColliderRecord* c = impl_->colliders.Get(id);
  if (!c) return;
  // The owner is always alive here, because DestroyBody removes its colliders' records.
  BodyRecord& owner = *impl_->bodies.Get(c->body);
  owner.body->DestroyFixture(c->fixture);
  std::erase(owner.colliders, id);
  impl_->colliders.Remove(id);
  // Must follow DestroyFixture, which resets the mass to that of the remaining fixtures.
  Impl::ApplyMass(owner);
}

bool PhysicsWorld::IsAlive(ColliderId id) const {
  return impl_->colliders.Get(id) != nullptr;
}

void PhysicsWorld::SetColliderEnabled(ColliderId id, bool enabled) {
  ColliderRecord* c = impl_->colliders.Get(id);
  if (!c || c->enabled == enabled) return;
  c->enabled = enabled;
  impl_->Refilter(*c);
}

bool PhysicsWorld::IsColliderEnabled(ColliderId id) const {
  const ColliderRecord* c = impl_->colliders.Get(id);
  return c && c->enabled;
}

void PhysicsWorld::SetTrigger(ColliderId id, bool isTrigger) {
  ColliderRecord* c = impl_->colliders.Get(id);
  if (!c || c->fixture->IsSensor() == isTrigger) return;
  c->fixture->SetSensor(isTrigger);
  // No refiltering is needed, as ShouldCollide does not look at the trigger flag.
  impl_->WakeAround(c->fixture);
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
  const ColliderRecord* c = impl_->colliders.Get(id);
  return c && c->fixture->IsSensor();
}

void PhysicsWorld::SetLayer(ColliderId id, int layer) {
  ColliderRecord* c = impl_->colliders.Get(id);
  if (!c || !ValidLayer(layer) || c->layer == layer) return;
  c->layer = layer;
  impl_->Refilter(*c);
}

int PhysicsWorld::GetLayer(ColliderId id) const {
  const ColliderRecord* c = impl_->colliders.Get(id);
  return c ? c->layer : 0;
}

BodyId PhysicsWorld::GetBody(ColliderId id) const {
  const ColliderRecord* c = impl_->colliders.Get(id);
  return c ? c->body : BodyId{};
}

uint64_t PhysicsWorld::GetUserData(ColliderId id) const {
  const ColliderRecord* c = impl_->colliders.Get(id);
  return c ? c->userData : 0;
}

JointId PhysicsWorld::AddHinge(const HingeDef& def) {
  if (!impl_->bodies.Get(def.body)) {
    Log("hinge refused: its body is dead");
    return {};
  }
  if (!impl_->ValidConnection(def.body, def.connected)) return {};
  HingeDef d = def;
  d.anchor = Finite(def.anchor, "hinge anchor");
  d.connectedAnchor = Finite(def.connectedAnchor, "hinge connected anchor");
  d.motor = {Finite(def.motor.speedDeg, 0, "motor speed"),
             NonNegative(def.motor.maxTorque, "motor torque")};
  JointId id = impl_->joints.Add({d});
  impl_->BuildJoint(*impl_->joints.Get(id));
  // Both bodies list the joint, so destroying either one finds it. An empty `connected` has no
  // record and is skipped.
  for (BodyId end : {d.body, d.connected}) {
    if (BodyRecord* b = impl_->bodies.Get(end)) b->joints.push_back(id);
  }
  return id;
}

void PhysicsWorld::DestroyJoint(JointId id) {
  impl_->DestroyJoint(id);
}
bool PhysicsWorld::IsAlive(JointId id) const {
  return impl_->joints.Get(id) != nullptr;
}

void PhysicsWorld::SetMotor(JointId id, bool useMotor, JointMotor motor) {
  JointRecord* r = impl_->joints.Get(id);
  if (!r) return;
  r->def.useMotor = useMotor;
  // Stored in `def` as well as set on the joint, so that a later Reconnect rebuilds the hinge with
  // the same motor and GetMotor returns degrees without converting back.
  r->def.motor = {Finite(motor.speedDeg, 0, "motor speed"),
                  NonNegative(motor.maxTorque, "motor torque")};
  r->joint->EnableMotor(useMotor);
  r->joint->SetMotorSpeed(r->def.motor.speedDeg * kDegToRad);
  r->joint->SetMaxMotorTorque(r->def.motor.maxTorque);
}

bool PhysicsWorld::IsMotorEnabled(JointId id) const {
  const JointRecord* r = impl_->joints.Get(id);
  return r && r->def.useMotor;
}

JointMotor PhysicsWorld::GetMotor(JointId id) const {
  const JointRecord* r = impl_->joints.Get(id);
  return r ? r->def.motor : JointMotor{};
}

// With autoConnectedAnchor the hinge holds at its present place on the new body; otherwise the
// stored connectedAnchor is read in the new body's frame. Reconnecting to the current body changes
// nothing, not even the anchor.
void PhysicsWorld::SetConnectedBody(JointId id, BodyId connected) {
  JointRecord* r = impl_->joints.Get(id);
  if (!r || r->def.connected == connected || !impl_->ValidConnection(r->def.body, connected))
    return;
  impl_->Reconnect(id, connected);
}

// After a body at the origin with anchor (0, 0) is moved to (5, 2), this makes (5, 2) the point it
// is held to. Hinges with a connected body are left alone.
void PhysicsWorld::RepinToWorld(JointId id) {
  JointRecord* r = impl_->joints.Get(id);
  if (!r || r->def.connected) return;
  impl_->PinToWorld(id);
}

BodyId PhysicsWorld::GetConnectedBody(JointId id) const {
  const JointRecord* r = impl_->joints.Get(id);
  return r ? r->def.connected : BodyId{};
}

// Changes one side only; a pair of layers collides when the other layer's mask allows it too. An
// unchanged mask returns early and wakes nobody.
void PhysicsWorld::SetLayerCollisionMask(int layer, uint32_t mask) {
  if (!ValidLayer(layer) || impl_->masks[layer] == mask) return;
  impl_->masks[layer] = mask;
  for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext()) {
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
    b->SetAwake(true);  // every body is visited: no need to look for neighbours
  }
  impl_->pairSearchDue = true;
}

uint32_t PhysicsWorld::GetLayerCollisionMask(int layer) const {
  // Checks the range itself, so unlike the setters a bad layer gives 0 without a log line.
  return layer >= 0 && layer < kLayerCount ? impl_->masks[layer] : 0;
}

void PhysicsWorld::SetLayersCollide(int layerA, int layerB, bool collide) {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) return;
  auto with = [&](int layer, int other) {
    uint32_t bit = 1u << other;
    return collide ? impl_->masks[layer] | bit : impl_->masks[layer] & ~bit;
  };
  // Turning off 2 and 5 clears bit 5 in mask 2 (0xFFFFFFDF) and bit 2 in mask 5 (0xFFFFFFFB). When
  // both layers are the same, the two values are equal and the second call returns early.
  uint32_t maskA = with(layerA, layerB);
  uint32_t maskB = with(layerB, layerA);
  SetLayerCollisionMask(layerA, maskA);
  SetLayerCollisionMask(layerB, maskB);
}

void PhysicsWorld::Step(float dt) {
  // Cleared before dt is checked, so after a refused step the previous contacts are not handled a
  // second time.
  impl_->enters.clear();
  // The negated comparison catches NaN along with zero and negative values; infinity needs the
  // second test.
  if (!(dt > 0) || !std::isfinite(dt)) {
    Log("step refused: dt " + std::to_string(dt));
    return;
  }
  impl_->Step(dt);
}

// Refers to the live list, which the next Step clears and refills, so a caller who needs the
// contacts longer must copy them.
const std::vector<TriggerContact>& PhysicsWorld::TriggerEnters() const {
  return impl_->enters;
}

}  // namespace pp
