// Copies of objects with their subtrees, and the reuse of destroyed objects for them.
//
// A game spawns the same few originals over and over (a knife per throw, halves per cut, coins
// per drink). Destroyed objects are kept with their components, under a new identity so that
// every handle to them reads empty, and a later copy of an object with components of the same
// classes is made by assigning the original's fields to a kept one. Its life cycle starts over
// exactly as a new copy's would; the object, its components and their buffers are not
// allocated again.
#include <algorithm>
#include <functional>

#include "platform/core/type_info.h"
#include "platform/core/world.h"

namespace pp {
namespace {

// Kept objects across all kinds; an object destroyed past it is freed.
constexpr size_t kMaxKeptObjects = 4096;
// Room a kind's list of kept objects gets when its first one is kept: a later, larger wave of
// destroyed copies of that kind (a bigger wheel, a burst of coins) then finds it without
// allocating in the middle of play.
constexpr size_t kKeptPerKindRoom = 64;
// How many of the kept objects of a kind are looked at for one copied from the same original.
constexpr size_t kSameOriginSearch = 64;

}  // namespace

// The classes of an object's components in order (FNV-1a over their type records), skipping
// those being removed. Objects with equal keys are compared class by class before reuse.
uint64_t World::KindKey(const GameObject& o) {
  uint64_t h = 1469598103934665603ull;
  for (const auto& c : o.components_) {
    if (c->pendingRemoval_) continue;
    h ^= reinterpret_cast<uintptr_t>(&c->type());
    h *= 1099511628211ull;
  }
  return h;
}

GameObject* World::ReuseKeptObject(const GameObject& src) {
  auto bucket = kept_.find(KindKey(src));
  if (bucket == kept_.end() || bucket->second.empty()) return nullptr;
  // One that was a copy of the same original already has buffers of the sizes it needs.
  auto& list = bucket->second;
  const size_t searched = std::min(list.size(), kSameOriginSearch);
  for (size_t i = 0; i < searched; ++i) {
    auto& candidate = list[list.size() - 1 - i];
    if (candidate->copiedFrom_ != src.slot()) continue;
    std::swap(candidate, list.back());
    break;
  }
  std::unique_ptr<GameObject>& back = list.back();
  // Equal keys of different classes are possible, if unlikely: such an object stays kept.
  size_t j = 0;
  for (const auto& c : src.components_) {
    if (c->pendingRemoval_) continue;
    if (j == back->components_.size() || &back->components_[j]->type() != &c->type())
      return nullptr;
    ++j;
  }
  if (j != back->components_.size()) return nullptr;
  GameObject* dst = back.get();
  objects_.push_back(std::move(back));
  ++objectsVersion_;
  bucket->second.pop_back();
  --keptObjects_;
  dst->name = src.name;
  dst->seq_ = nextObjectSeq_++;
  dst->activeInHierarchy_ = dst->destroyed_ = dst->inWorld_ = false;
  j = 0;
  for (const auto& c : src.components_) {
    if (c->pendingRemoval_) continue;
    Component& to = *dst->components_[j];
    to.AssignFrom(*c);
    to.awoken_ = to.started_ = to.enableCalled_ = to.pendingRemoval_ = to.updating_ = false;
    to.order_ = static_cast<uint32_t>(j++);
    copyMap_.emplace_back(c.get(), &to);
  }
  dst->componentOrders_ = static_cast<uint32_t>(j);
  return dst;
}

GameObject* World::CloneTree(const GameObject& src) {
  GameObject* dst = ReuseKeptObject(src);
  if (!dst) {
    dst = CreateObject(src.name);
    for (auto& c : src.components_) {
      if (c->pendingRemoval_) continue;
      std::unique_ptr<Component> copy = c->CloneComponent();
      copy->owner_ = dst;
      copy->order_ = dst->componentOrders_++;
      copyMap_.emplace_back(c.get(), copy.get());
      dst->components_.push_back(std::move(copy));
    }
  }
  dst->copiedFrom_ = src.slot();
  dst->tag = src.tag;
  dst->sceneId = src.sceneId;
  dst->layer_ = src.layer_;
  dst->activeSelf_ = src.activeSelf_;
  dst->transform_.localPosition = src.transform_.localPosition;
  dst->transform_.localEulerAngles = src.transform_.localEulerAngles;
  dst->transform_.localScale = src.transform_.localScale;
  copyMap_.emplace_back(&src, dst);
  for (Transform* child : src.transform_.children_) {
    GameObject* cc = CloneTree(*child->gameObject());
    cc->transform_.parent_ = &dst->transform_;
    dst->transform_.children_.push_back(&cc->transform_);
  }
  return dst;
}

void World::RemapCopiedReferences() {
  std::sort(copyMap_.begin(), copyMap_.end(), [](const auto& a, const auto& b) {
    return std::less<const Object*>{}(a.first, b.first);
  });
  RemapContext ctx{&copyMap_};
  for (auto& [from, to] : copyMap_) {
    auto* comp = dynamic_cast<Component*>(to);
    if (!comp) continue;
    for (const FieldInfo& f : comp->type().fields)
      if (f.remap) f.remap(*comp, ctx);
  }
}

GameObject* World::CloneDetached(const GameObject& original, GameObject* parent) {
  Vec3 worldPos = original.transform_.position();
  Vec3 worldRot = original.transform_.eulerAngles();
  copyMap_.clear();
  GameObject* copy = CloneTree(original);
  NoteHierarchyChange();
  RemapCopiedReferences();
  if (parent) {
    copy->transform_.parent_ = &parent->transform_;
    parent->transform_.children_.push_back(&copy->transform_);
  } else {
    copy->transform_.localPosition = worldPos;
    copy->transform_.localEulerAngles = worldRot;
  }
  return copy;
}

GameObject* World::Instantiate(const GameObject& original, GameObject* parent) {
  GameObject* copy = CloneDetached(original, parent);
  Activate(copy);
  return copy;
}

GameObject* World::Instantiate(const GameObject& original, Vec3 position, Vec3 eulerAngles,
                               GameObject* parent) {
  GameObject* copy = CloneDetached(original, parent);
  copy->transform_.SetPosition(position);
  copy->transform_.SetEulerAngles(eulerAngles);
  Activate(copy);
  return copy;
}

void World::RemoveDestroyedObjects() {
  // One pass that keeps the scene's order. A destroyed object's subtree is destroyed with it and
  // its root has left its parent, so every link cut here is between objects that leave together.
  size_t live = 0;
  for (auto& o : objects_) {
    if (!o->destroyed_) {
      if (&objects_[live] != &o) objects_[live] = std::move(o);
      ++live;
      continue;
    }
    if (keptObjects_ == kMaxKeptObjects) continue;  // freed below
    o->RenewIdentity();
    for (auto& c : o->components_) c->RenewIdentity();
    o->transform_.parent_ = nullptr;
    o->transform_.children_.clear();
    auto& ofKind = kept_[KindKey(*o)];
    if (ofKind.capacity() == 0) ofKind.reserve(kKeptPerKindRoom);
    ofKind.push_back(std::move(o));
    ++keptObjects_;
  }
  if (live != objects_.size()) ++objectsVersion_;
  objects_.resize(live);
}

}  // namespace pp
