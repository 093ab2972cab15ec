/*
 * Ties collider components to the physics world. Enabling a collider only registers it with the
 * physics system, while disabling destroys the collider and any static body of its own and clears
 * both ids. Each shape's FillShape writes its dimensions, scaled by the object's world scale, into
 * a ColliderDef.
 */
#include "platform/components/collider_2d.h"

#include "platform/components/physics_system.h"
#include "platform/components/rigidbody_2d.h"
#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"

namespace pp {

// The body lives in this file, so the Describe functions that use it must be here too.
template <class T>
void Collider2D::DescribeCollider(ClassBuilder<T>& c) {
  c.Field("offset", &Collider2D::offset);
  c.Field("isTrigger", &Collider2D::isTrigger);
  c.Field("friction", &Collider2D::friction);
  c.Field("bounciness", &Collider2D::bounciness);
}

PhysicsSystem* Collider2D::system() const {
  return PhysicsSystem::Current();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  auto* rb = GetComponent<Rigidbody2D>();
  // A disabled Rigidbody2D counts as none.
  return rb && rb->isActiveAndEnabled() ? rb : nullptr;
}

void Collider2D::OnEnable() {
  if (PhysicsSystem* s = system()) s->Register(this);
}

void Collider2D::OnDisable() {
  PhysicsSystem* s = system();
  if (!s) return;
  if (collider_.value) s->physics().DestroyCollider(collider_.value);
  if (ownBody_.value) s->physics().DestroyBody(ownBody_.value);
  // Cleared ids make a second call harmless, which OnDestroy relies on when the collider was
  // already disabled.
  collider_.value = {};
  ownBody_.value = {};
}

void Collider2D::OnDestroy() {
  OnDisable();
}

void Collider2D::SetTrigger(bool on) {
  // The field is set even when no collider exists yet; a live one must also be told, as below.
  isTrigger = on;
  if (PhysicsSystem* s = system(); s && collider_.value)
    s->physics().SetTrigger(collider_.value, on);
}

PP_DEFINE_COMPONENT(CircleCollider2D)
void CircleCollider2D::Describe(ClassBuilder<CircleCollider2D>& c) {
  DescribeCollider(c);
  c.Field("radius", &CircleCollider2D::radius);
}
void CircleCollider2D::FillShape(ColliderDef& def) const {
  Vec3 s = gameObject()->transform().lossyScale();
  def.shape = ColliderDef::Circle;
  // A circle stays a circle under uneven scale by taking the larger axis: radius 0.5 at scale (2,
  // -3) gives 1.5.
  def.radius = radius * std::max(std::abs(s.x), std::abs(s.y));
}

PP_DEFINE_COMPONENT(BoxCollider2D)
void BoxCollider2D::Describe(ClassBuilder<BoxCollider2D>& c) {
  DescribeCollider(c);
  c.Field("size", &BoxCollider2D::size);
}
void BoxCollider2D::FillShape(ColliderDef& def) const {
  Vec3 s = gameObject()->transform().lossyScale();
  def.shape = ColliderDef::Box;
  // Mirroring must not make a size negative: a width of 1 at scale -2 gives 2.
  def.size = {size.x * std::abs(s.x), size.y * std::abs(s.y)};
}

PP_DEFINE_COMPONENT(PolygonCollider2D)
void PolygonCollider2D::Describe(ClassBuilder<PolygonCollider2D>& c) {
  DescribeCollider(c);
  c.Field("points", &PolygonCollider2D::points);
}
void PolygonCollider2D::FillShape(ColliderDef& def) const {
  Vec3 s = gameObject()->transform().lossyScale();
  def.shape = ColliderDef::Polygon;
  def.points.clear();
  // The sign of the scale is kept, so a mirrored object mirrors its outline: (1, 2) at scale (-1,
  // 1) becomes (-1, 2), and the points then run the other way round.
  for (Vec2 p : points) def.points.emplace_back(p.x * s.x, p.y * s.y);
}

}  // namespace pp
