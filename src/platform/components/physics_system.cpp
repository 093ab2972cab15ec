/*
 * Keeps scene objects and the bodies in a PhysicsWorld in agreement across each fixed step.
 * Components register themselves, and each body is tracked with the pose last agreed between it
 * and its object; an object that differs from that pose was moved by code. FixedStep pushes such
 * moves into the world, rebuilds colliders and joints if a version stamp has changed, steps, and
 * copies the resulting poses back. Trigger contacts are delivered last, so handlers see objects
 * where the step left them.
 */
#include "platform/components/physics_system.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/components/collider_2d.h"
#include "platform/components/hinge_joint_2d.h"
#include "platform/components/rigidbody_2d.h"
#include "platform/core/field_traits.h"
#include "platform/core/world.h"

namespace pp {
namespace {

int Depth(const GameObject* o) {
  int d = 0;
  for (const Transform* t = o->transform().parent(); t; t = t->parent()) ++d;
  return d;
}

// The tolerances, in world units and degrees, keep rounding from counting as a move. Angles are
// compared as plain numbers, so 0 and 360 count as different.
bool Moved(Vec2 a, Vec2 b, float angleA, float angleB) {
  return (a - b).Length() > 1e-4f || std::fabs(angleA - angleB) > 1e-3f;
}

// World position and z rotation, as Transform::position() and rotationZ() give them; a root
// object's are read straight off its local values.
Vec2 WorldPosition(const Transform& t) {
  return t.parent() ? t.position().xy() : t.localPosition.xy();
}
float WorldRotation(const Transform& t) {
  return t.parent() ? t.rotationZ() : t.localEulerAngles.z + 0.0f;
}

}  // namespace

// The slot index goes in the high half and the generation in the low half: index 5, generation 2
// gives 0x0000000500000002. FromSlotUserData must split it the same way.
uint64_t SlotUserData(const Object* o) {
  return (static_cast<uint64_t>(o->slot().index) << 32) | o->slot().generation;
}

Object* FromSlotUserData(uint64_t data) {
  return Object::Resolve(
      {static_cast<uint32_t>(data >> 32), static_cast<uint32_t>(data & 0xFFFFFFFFu)});
}

PhysicsSystem::PhysicsSystem() = default;

PhysicsSystem* PhysicsSystem::Current() {
  World* w = World::current();
  return w ? w->GetSystem<PhysicsSystem>() : nullptr;
}

bool PhysicsSystem::ApplySettings(const nlohmann::json& settings, std::string* error) {
  auto refuse = [error](const std::string& what) {
    if (error) *error = "physics" + what;
    return false;
  };
  if (!settings.is_object()) return refuse(": expected an object");
  // Pairs are gathered first and applied only once the whole list has passed, so a bad third pair
  // leaves the first two unapplied too.
  std::vector<std::pair<int, int>> ignored;
  if (auto list = settings.find("ignoreLayerCollisions"); list != settings.end()) {
    if (!list->is_array()) return refuse(".ignoreLayerCollisions: expected a list of layer pairs");
    for (size_t i = 0; i < list->size(); ++i) {
      const nlohmann::json& pair = (*list)[i];
      const std::string where = ".ignoreLayerCollisions: item " + std::to_string(i) + ": ";
      if (!pair.is_array() || pair.size() != 2)
        return refuse(where + "expected a pair of layers [a, b], got " + ShownJson(pair));
      try {
        ignored.emplace_back(JsonIntegerIn(pair[0], 0, kLayerCount - 1),
                             JsonIntegerIn(pair[1], 0, kLayerCount - 1));
      } catch (const FieldError& e) {
        return refuse(where + e.what());
      }
    }
  }
  for (auto [a, b] : ignored) world_.SetLayersCollide(a, b, false);
  return true;
}

// The body must already be created, as its id is the key of the tracked entry. Clearing
// attachedBody_ makes the quick check in BuildColliders fail, which sends existing colliders
// through the full path.
void PhysicsSystem::Register(Rigidbody2D* rb) {
  Track(rb->body(), rb->gameObject(), rb->bodyType != RigidbodyType2D::Static);
  // Colliders already on the object move onto the new body at the next step.
  for (auto& c : rb->gameObject()->components())
    if (auto* col = dynamic_cast<Collider2D*>(c.get())) col->attachedBody_.value = {};
}

void PhysicsSystem::NoteChange() {
  ++changes_;
}

void PhysicsSystem::SetFollows(BodyId body, bool follows) {
  for (auto& t : tracked_)
    if (t.body == body) t.follows = follows;
}
void PhysicsSystem::Register(Collider2D* c) {
  colliders_.emplace_back(c);
  NoteChange();
}
void PhysicsSystem::Register(HingeJoint2D* j) {
  joints_.emplace_back(j);
  NoteChange();
}

void PhysicsSystem::Track(BodyId body, GameObject* object, bool follows) {
  Vec3 p = object->transform().position();
  // The current pose is stored as the last agreed one, so the next sync does not take a newly
  // tracked body for a moved one.
  tracked_.push_back(
      {body, object, {p.xy(), object->transform().rotationZ()}, Depth(object), follows});
  trackedSorted_ = false;
}

void PhysicsSystem::BuildColliders() {
  // Destroyed colliders leave empty Refs; dropping them first lets the loop use ref.get() without
  // a null test.
  std::erase_if(colliders_, [](const Ref<Collider2D>& c) { return !c; });
  for (auto& ref : colliders_) {
    Collider2D* c = ref.get();
    if (!c->isActiveAndEnabled()) continue;
    GameObject* o = c->gameObject();
    if (c->attachedBody_.value && c->layer_.value == o->layer() &&
        world_.IsAlive(c->collider_.value) &&
        world_.GetBody(c->collider_.value) == c->attachedBody_.value)
      continue;  // built and current: the common case
    Rigidbody2D* rb = c->attachedRigidbody();
    BodyId body = rb ? rb->body() : c->ownBody_.value;
    if (rb && c->ownBody_.value) {  // a body arrived: move onto it
      world_.DestroyBody(c->ownBody_.value);
      c->ownBody_.value = {};
    }
    // Without a Rigidbody2D the collider gets a static body of its own. It is tracked with follows
    // off: moving the object moves the body, but the body's pose is not written to the object.
    if (!rb && !world_.IsAlive(body)) {
      Vec3 p = o->transform().position();
      BodyDef def;
      def.type = BodyType::Static;
      def.position = p.xy();
      def.angleDeg = o->transform().rotationZ();
      def.userData = SlotUserData(o);
      body = c->ownBody_.value = world_.CreateBody(def);
      Track(body, o, false);
    }
    if (!world_.IsAlive(body)) continue;
    if (world_.IsAlive(c->collider_.value) && world_.GetBody(c->collider_.value) == body) {
      if (c->layer_.value != o->layer()) {
        world_.SetLayer(c->collider_.value, o->layer());
        c->layer_.value = o->layer();
      }
      continue;
    }
    if (world_.IsAlive(c->collider_.value)) world_.DestroyCollider(c->collider_.value);
    ColliderDef def;
    c->FillShape(def);
    // The offset is in the object's local units, so it is scaled here: offset (0.5, 1) at scale
    // (2, 3) becomes (1, 3).
    Vec2 s = o->transform().lossyScale().xy();
    def.offset = {c->offset.x * s.x, c->offset.y * s.y};
    def.isTrigger = c->isTrigger;
    def.layer = o->layer();
    def.friction = c->friction;
    def.bounciness = c->bounciness;
    def.userData = SlotUserData(c);
    c->collider_.value = world_.AddCollider(body, def);
    c->layer_.value = o->layer();
    c->attachedBody_.value = body;
  }
}

void PhysicsSystem::BuildJoints() {
  std::erase_if(joints_, [](const Ref<HingeJoint2D>& j) { return !j; });
  for (auto& ref : joints_) {
    HingeJoint2D* j = ref.get();
    if (!j->isActiveAndEnabled()) continue;
    bool alive = world_.IsAlive(j->joint_.value);
    if (alive && !j->dirty_.value) continue;
    auto* rb = j->GetComponent<Rigidbody2D>();
    if (!rb || !world_.IsAlive(rb->body())) continue;
    Rigidbody2D* other = j->connectedBody.get();
    // An empty id stands for the world, so a missing or disabled connected body leaves the hinge
    // held to the world.
    BodyId connected = other && other->isActiveAndEnabled() ? other->body() : BodyId{};
    // A live hinge only has its connected body replaced; the values in HingeDef are read when a
    // hinge is created.
    if (alive) {
      world_.SetConnectedBody(j->joint_.value, connected);
    } else {
      HingeDef def;
      def.body = rb->body();
      def.connected = connected;
      def.anchor = j->anchor;
      def.connectedAnchor = j->connectedAnchor;
      def.autoConnectedAnchor = j->autoConfigureConnectedAnchor;
      def.useMotor = j->useMotor;
      def.motor = {j->motor_.motorSpeed, j->motor_.maxMotorTorque};
      j->joint_.value = world_.AddHinge(def);
    }
    j->dirty_.value = false;
  }
}

void PhysicsSystem::SyncBodiesFromObjects() {
  std::erase_if(tracked_,
                [this](const TrackedBody& t) { return !t.object || !world_.IsAlive(t.body); });
  std::vector<BodyId>& moved = movedBuffer_;
  moved.clear();
  for (auto& t : tracked_) {
    const Transform& tr = t.object->transform();
    const Vec2 p = WorldPosition(tr);
    const float a = WorldRotation(tr);
    // The object is compared with the last agreed pose, not with the body, so motion from the
    // simulation is not mistaken for a move by code.
    if (Moved(p, t.last.position, a, t.last.angle)) {
      world_.SetTransform(t.body, p, a);
      t.last = {p, a};
      moved.push_back(t.body);
    }
  }
  if (moved.empty()) return;
  // A hinge held to the world goes where its body was moved (by code or by an animated
  // parent), rather than pulling the body back.
  for (auto& ref : joints_) {
    HingeJoint2D* j = ref.get();
    if (!j || !world_.IsAlive(j->joint_.value) || world_.GetConnectedBody(j->joint_.value))
      continue;
    auto* rb = j->GetComponent<Rigidbody2D>();
    if (rb && std::find(moved.begin(), moved.end(), rb->body()) != moved.end())
      world_.RepinToWorld(j->joint_.value);
  }
}

void PhysicsSystem::WriteObjectsFromBodies() {
  // Parents must come first because a child's world pose is turned into local values through its
  // parent; a parent written later would carry the child away.
  if (!trackedSorted_) {
    // Parents before children, otherwise in the order tracked. Bodies are appended to a list
    // already in order, so an insertion sort (stable, in place) moves only the new ones.
    for (size_t i = 1; i < tracked_.size(); ++i)
      for (size_t j = i; j > 0 && tracked_[j].depth < tracked_[j - 1].depth; --j)
        std::swap(tracked_[j], tracked_[j - 1]);
    trackedSorted_ = true;
  }
  for (auto& t : tracked_) {
    if (!t.follows) continue;
    GameObject* o = t.object.get();
    if (!o) continue;
    Transform& tr = o->transform();
    const Vec2 p = world_.GetPosition(t.body);
    const float a = world_.GetAngleDeg(t.body);
    // Compared with where the object is now: a moving parent carries its children along.
    if (!Moved(p, WorldPosition(tr), a, WorldRotation(tr))) {
      // The object stays as it is but is compared again each step, so slow drift is not lost: at
      // 0.00003 units a step, the fourth step reaches 0.00012 and is written.
      t.last = {p, a};
      continue;
    }
    if (!tr.parent()) {
      tr.localPosition.x = p.x;
      tr.localPosition.y = p.y;
      tr.localEulerAngles.z = a;
      t.last = {p, a + 0.0f};
      continue;
    }
    Vec3 e = tr.eulerAngles();
    tr.SetPosition({p.x, p.y, tr.position().z});
    tr.SetEulerAngles({e.x, e.y, a});
    // The pose is read back instead of storing p and a: converting through the parent can round,
    // and the next sync should compare against what the object really reports.
    t.last = {tr.position().xy(), tr.rotationZ()};
  }
}

void PhysicsSystem::DeliverTriggers() {
  // Handlers may change the world freely: the contact list is copied first.
  std::vector<TriggerContact>& contacts = contactBuffer_;
  contacts = world_.TriggerEnters();
  for (const TriggerContact& tc : contacts) {
    // An id that no longer resolves, or resolves to something other than a collider, gives null,
    // and the contact is dropped for both sides.
    auto* a = dynamic_cast<Collider2D*>(FromSlotUserData(tc.userDataA));
    auto* b = dynamic_cast<Collider2D*>(FromSlotUserData(tc.userDataB));
    if (!a || !b) continue;
    Ref<Collider2D> ra = a, rb = b;
    auto deliver = [](Collider2D* self, const Ref<Collider2D>& other) {
      GameObject* o = self->gameObject();
      // The size and the other collider are tested again on each pass, since a handler may add or
      // remove components or destroy the other collider.
      for (size_t i = 0; i < o->components().size() && other; ++i) {
        Component* c = o->components()[i].get();
        if (c->isActiveAndEnabled()) c->OnTriggerEnter2D(*other.get());
      }
    };
    deliver(a, rb);
    if (ra && rb) deliver(b, ra);
  }
}

void PhysicsSystem::FixedStep(float dt) {
  SyncBodiesFromObjects();
  // Colliders and joints are built, rebuilt or moved only after something they depend on has
  // changed: a component enabled, disabled or removed, a layer, a parent, a joint's body.
  const World* w = World::current();
  const Stamp now{w ? w->hierarchyVersion() : 0, w ? w->stateVersion() : 0, changes_};
  if (!w || now != built_) {
    BuildColliders();
    BuildJoints();
    // The versions are read again instead of reusing now, so changes made by the build itself do
    // not cause another build at the next step.
    built_ = {w ? w->hierarchyVersion() : 0, w ? w->stateVersion() : 0, changes_};
  }
  world_.Step(dt);
  WriteObjectsFromBodies();
  DeliverTriggers();
}

}  // namespace pp
