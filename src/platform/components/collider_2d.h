#pragma once
// A 2D collider: a circle, box or polygon on the Rigidbody2D of its object, or on a static
// body of its own when the object has none.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine_system.h"
#include "platform/physics/physics_types.h"

namespace pp {

class PhysicsSystem;
class Rigidbody2D;

class Collider2D : public Component {
 public:
  Vec2 offset;
  bool isTrigger = false;
  float friction = 0.4f;
  float bounciness = 0;

  void SetTrigger(bool on);
  Rigidbody2D* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  ColliderId collider() const { return collider_.value; }

 protected:
  virtual void FillShape(ColliderDef& def) const = 0;
  template <class T>
  static void DescribeCollider(ClassBuilder<T>& c);

 private:
  friend class PhysicsSystem;
  PhysicsSystem* system() const;
  Fresh<ColliderId> collider_;
  Fresh<BodyId> ownBody_;       // the static body of a collider without a Rigidbody2D
  Fresh<int> layer_;            // layer the physics world was last told
  Fresh<BodyId> attachedBody_;  // the body its collider was built on
};

class CircleCollider2D : public Collider2D {
  PP_COMPONENT(CircleCollider2D)
 public:
  float radius = 0.5f;

 protected:
  void FillShape(ColliderDef& def) const override;
};

class BoxCollider2D : public Collider2D {
  PP_COMPONENT(BoxCollider2D)
 public:
  Vec2 size{1, 1};

 protected:
  void FillShape(ColliderDef& def) const override;
};

class PolygonCollider2D : public Collider2D {
  PP_COMPONENT(PolygonCollider2D)
 public:
  std::vector<Vec2> points;

 protected:
  void FillShape(ColliderDef& def) const override;
};

}  // namespace pp
