/*
 * Turns a list of objects into a parallel array of component pointers. Of refills the array when
 * the world, either version or the object count differs; Fill walks each object's components and
 * ancestors, and KindsOf gives it a bit mask per class so that the casts run once for each
 * numbered class.
 */
#include "autoplay/watched_parts.h"

#include "platform/components/collider_2d.h"
#include "platform/components/hinge_joint_2d.h"
#include "platform/components/rigidbody_2d.h"
#include "platform/components/sprite_renderer.h"
#include "platform/core/type_info.h"
#include "platform/core/world.h"

namespace pp {

WatchedPartsCache::WatchedPartsCache() {
  parts_.reserve(64);
}

std::span<const WatchedParts> WatchedPartsCache::Of(const World& world,
                                                    const std::vector<GameObject*>& objects) {
  if (&world != world_ || world.objectsVersion() != objectsVersion_ ||
      world.hierarchyVersion() != hierarchyVersion_ || count_ != objects.size()) {
    world_ = &world;
    objectsVersion_ = world.objectsVersion();
    hierarchyVersion_ = world.hierarchyVersion();
    // Entries are kept when fewer are needed, and new ones get room for a few turning bodies
    // at once: a steady frame allocates nothing.
    while (parts_.size() < objects.size()) parts_.emplace_back().hinged.reserve(4);
    count_ = objects.size();
    for (size_t i = 0; i < count_; ++i) Fill(parts_[i], *objects[i]);
  }
  // The span looks into parts_, so the next refill overwrites what it shows and may move the
  // storage.
  return {parts_.data(), count_};
}

uint8_t WatchedPartsCache::KindsOf(const Component& c) {
  const uint32_t id = c.type().id;
  // kKnown sets worked-out entries apart from untouched ones: a class of no watched kind is stored
  // as 128, a plain body as 129, and 0 still means not asked.
  if (id < kinds_.size() && kinds_[id] & kKnown) return kinds_[id];
  Component* any = const_cast<Component*>(&c);
  uint8_t kinds = kKnown;
  if (ComponentAs<Rigidbody2D>(any)) kinds |= kBody;
  if (ComponentAs<SpriteRenderer>(any)) kinds |= kPicture;
  if (dynamic_cast<const Collider2D*>(&c)) kinds |= kCollider;
  if (ComponentAs<CircleCollider2D>(any)) kinds |= kCircle;
  if (ComponentAs<BoxCollider2D>(any)) kinds |= kBox;
  if (ComponentAs<HingeJoint2D>(any)) kinds |= kHinge;
  // Classes without a number of their own are asked each time.
  if (id == 0) return kinds;
  if (id >= kinds_.size()) kinds_.resize(id + 1, 0);
  return kinds_[id] = kinds;
}

// Each part is the first component of its kind, as GetComponent finds it.
void WatchedPartsCache::Fill(WatchedParts& parts, GameObject& o) {
  // Moving the old hinged list through the new value keeps its capacity, while every other pointer
  // returns to null, as the first-of-its-kind tests below need.
  parts = WatchedParts{.object = &o, .hinged = std::move(parts.hinged)};
  for (const auto& owned : o.components()) {
    Component* c = owned.get();
    const uint8_t kinds = KindsOf(*c);
    if (kinds & kBody && !parts.body) parts.body = static_cast<Rigidbody2D*>(c);
    if (kinds & kPicture && !parts.picture) parts.picture = static_cast<SpriteRenderer*>(c);
    if (kinds & kCollider && !parts.collider) parts.collider = static_cast<Collider2D*>(c);
    if (kinds & kCircle && !parts.circle) parts.circle = static_cast<CircleCollider2D*>(c);
    if (kinds & kBox && !parts.box) parts.box = static_cast<BoxCollider2D*>(c);
  }
  parts.hinged.clear();
  for (Transform* t = o.transform().parent(); t; t = t->parent()) {
    Rigidbody2D* body = nullptr;
    bool hinge = false;
    for (const auto& owned : t->gameObject()->components()) {
      const uint8_t kinds = KindsOf(*owned);
      if (kinds & kBody && !body) body = static_cast<Rigidbody2D*>(owned.get());
      hinge = hinge || kinds & kHinge;
    }
    // An ancestor lacking either part is skipped, but the climb goes on to the root.
    if (body && hinge) parts.hinged.push_back(body);
  }
}

}  // namespace pp
