#pragma once
// Position, rotation and scale of a game object within its parent; 2D maths about the z axis.
#include <vector>

#include "platform/core/math.h"

namespace pp {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  GameObject* gameObject() const { return owner_; }
  Transform* parent() const { return parent_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;

  // Moves this object under `parent` (nullptr: to the scene root) as its last child.
  // With worldPositionStays the world position, rotation and scale are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);

  Vec3 localPosition;
  Vec3 localEulerAngles;  // degrees
  Vec3 localScale{1, 1, 1};

  Vec3 position() const;
  void SetPosition(Vec3 world);
  // World rotation about z, degrees.
  float rotationZ() const;
  Vec3 eulerAngles() const;
  void SetEulerAngles(Vec3 worldDegrees);
  Vec3 lossyScale() const;

  Vec2 TransformPoint(Vec2 local) const;
  Vec2 InverseTransformPoint(Vec2 world) const;
  void Rotate(float zDegrees) { localEulerAngles.z += zDegrees; }

 private:
  float worldZ() const;  // position().z, without the turns of the levels above
  friend class GameObject;
  friend class World;
  void DetachFromParent();

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace pp
