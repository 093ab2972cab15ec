#pragma once
// Runs the physics world at the fixed step: builds colliders and joints that became due,
// moves bodies whose objects were moved from code, steps, writes the bodies' poses back to
// their objects (parents first) and delivers trigger-enter contacts to both objects.
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/ref.h"
#include "platform/physics/physics_world.h"

namespace pp {

class Rigidbody2D;
class Collider2D;
class HingeJoint2D;
class GameObject;

class PhysicsSystem : public EngineSystem {
 public:
  PhysicsSystem();

  PhysicsWorld& physics() { return world_; }
  // {"ignoreLayerCollisions": [[a, b], ...]} with layers 0..31. Applies nothing and returns false
  // with `error` ("physics.PATH: what is wrong") when a value is of the wrong kind or range.
  bool ApplySettings(const nlohmann::json& settings, std::string* error);

  void FixedStep(float dt) override;

  void Register(Rigidbody2D* rb);
  void Register(Collider2D* c);
  void Register(HingeJoint2D* j);
  // The object follows the body after each step (dynamic and kinematic bodies), or only moves
  // it (static ones).
  void SetFollows(BodyId body, bool follows);
  // A collider or joint must be looked at again at the next step (beyond what the world's
  // hierarchy and state versions tell).
  void NoteChange();

  static PhysicsSystem* Current();

 private:
  struct Pose {
    Vec2 position;
    float angle = 0;
  };
  struct TrackedBody {
    BodyId body;
    Ref<GameObject> object;
    Pose last;
    int depth = 0;
    bool follows = false;  // dynamic or kinematic: the object follows the body
  };
  void BuildColliders();
  void BuildJoints();
  void SyncBodiesFromObjects();
  void WriteObjectsFromBodies();
  void DeliverTriggers();
  void Track(BodyId body, GameObject* object, bool follows);

  PhysicsWorld world_;
  std::vector<Ref<Collider2D>> colliders_;
  std::vector<Ref<HingeJoint2D>> joints_;
  std::vector<TrackedBody> tracked_;
  bool trackedSorted_ = true;
  struct Stamp {
    uint64_t hierarchy = 0, state = 0, changes = 0;
    bool operator==(const Stamp&) const = default;
  };
  uint64_t changes_ = 0;
  Stamp built_;  // the versions the colliders and joints were last built against
  // Reused every step, so a steady step allocates nothing.
  std::vector<BodyId> movedBuffer_;
  std::vector<TriggerContact> contactBuffer_;
};

uint64_t SlotUserData(const Object* o);
Object* FromSlotUserData(uint64_t data);

}  // namespace pp
