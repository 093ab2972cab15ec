/*
 * Keeps objects in a tree of 2D transforms. Only local values are stored; world ones are worked
 * out on request by following parent_ to the root, so a change needs no refresh below it.
 * Positions pass through each parent's scale, turn and shift, while angles are summed and scales
 * multiplied along the chain. A link is held twice, in the child's parent_ and the parent's
 * children_, and the two must change together.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace pp {

Transform* Transform::GetChild(int i) const {
  return i >= 0 && i < childCount() ? children_[static_cast<size_t>(i)] : nullptr;
}

int Transform::GetSiblingIndex() const {
  // Every root answers 0, since roots share no list here.
  if (!parent_) return 0;
  auto& c = parent_->children_;
  return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& c = parent_->children_;
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
  parent_ = nullptr;
  owner_->world().NoteHierarchyChange();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (Transform* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Read while the old parent chain is still linked; after the detach the same calls would give
  // local values.
  Vec3 pos = position();
  Vec3 rot = eulerAngles();
  Vec3 scale = lossyScale();
  bool wasActive = owner_->activeInHierarchy();
  DetachFromParent();
  parent_ = parent;
  if (parent) parent->children_.push_back(this);
  owner_->world().NoteHierarchyChange();
  if (worldPositionStays) {
    SetPosition(pos);
    SetEulerAngles(rot);
    // A world scale of 6 under a parent scale of 2 becomes a local 3. An axis the parent scales by
    // 0 has no quotient, so the world value is stored as it is.
    Vec3 ps = parent ? parent->lossyScale() : Vec3{1, 1, 1};
    localScale = {ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                  ps.z != 0 ? scale.z / ps.z : scale.z};
  }
  owner_->OnParentChanged(wasActive);
}

// Scale, then turn, then shift: with scale 2, 90 degrees and position (5, 0), the point (1, 0)
// goes to (2, 0), (0, 2) and (5, 2).
Vec2 Transform::TransformPoint(Vec2 p) const {
  Vec2 scaled{p.x * localScale.x, p.y * localScale.y};
  float a = localEulerAngles.z * kDegToRad;
  float c = std::cos(a), s = std::sin(a);
  Vec2 rotated{scaled.x * c - scaled.y * s, scaled.x * s + scaled.y * c};
  Vec2 local{rotated.x + localPosition.x, rotated.y + localPosition.y};
  return parent_ ? parent_->TransformPoint(local) : local;
}

// Undoes TransformPoint in reverse, outermost parent first. An axis with scale 0 is left
// undivided.
Vec2 Transform::InverseTransformPoint(Vec2 world) const {
  Vec2 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  p = p - localPosition.xy();
  float a = -localEulerAngles.z * kDegToRad;
  float c = std::cos(a), s = std::sin(a);
  Vec2 r{p.x * c - p.y * s, p.x * s + p.y * c};
  return {localScale.x != 0 ? r.x / localScale.x : r.x,
          localScale.y != 0 ? r.y / localScale.y : r.y};
}

Vec3 Transform::position() const {
  if (!parent_) return localPosition;
  Vec2 w = parent_->TransformPoint(localPosition.xy());
  return {w.x, w.y, parent_->worldZ() + localPosition.z};
}

float Transform::worldZ() const {
  // The depths summed from the root down, in the order position() has always added them.
  constexpr int kMaxDepth = 64;
  const Transform* chain[kMaxDepth];
  int depth = 0;
  for (const Transform* t = this; t; t = t->parent_) {
    // Chains over 64 levels recurse one parent at a time until the rest fits the array.
    if (depth == kMaxDepth) return parent_->worldZ() + localPosition.z;
    chain[depth++] = t;
  }
  float z = chain[--depth]->localPosition.z;
  while (depth > 0) z = z + chain[--depth]->localPosition.z;
  return z;
}

void Transform::SetPosition(Vec3 world) {
  if (!parent_) {
    localPosition = world;
    return;
  }
  Vec2 l = parent_->InverseTransformPoint(world.xy());
  localPosition = {l.x, l.y, world.z - parent_->position().z};
}

float Transform::rotationZ() const {
  return localEulerAngles.z + (parent_ ? parent_->rotationZ() : 0.0f);
}

Vec3 Transform::eulerAngles() const {
  Vec3 e = localEulerAngles;
  for (Transform* p = parent_; p; p = p->parent_) e = e + p->localEulerAngles;
  return e;
}

void Transform::SetEulerAngles(Vec3 world) {
  Vec3 parentRot = parent_ ? parent_->eulerAngles() : Vec3{};
  localEulerAngles = world - parentRot;
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale;
  for (Transform* p = parent_; p; p = p->parent_)
    s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
  return s;
}

}  // namespace pp
