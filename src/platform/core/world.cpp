/*
 * Runs the scene's life cycle: a built subtree is activated, its components are awoken and
 * enabled, then started, and from there listed in updaters_ for each frame's Update. Step drives
 * one frame through its phases in a fixed order. Starts and destroys are queued and worked off in
 * batches, so callbacks can ask for more of either while a batch runs. Flags on the components
 * (awoken_, enableCalled_, started_, pendingRemoval_) keep each callback from running twice.
 */
#include "platform/core/world.h"

#include <algorithm>
#include <chrono>

#include "platform/core/type_info.h"
#include "platform/time/time.h"

namespace pp {

World* World::current_ = nullptr;

World::World() {
  current_ = this;
  auto root = std::make_unique<GameObject>(*this, "[templates]");
  // Being inactive is what lets queries for active objects pass over templates without an
  // IsTemplate walk.
  root->activeSelf_ = false;
  templateRoot_ = root.get();
  objects_.push_back(std::move(root));
}

World::~World() {
  // Routines first: their frames may refer to components.
  for (auto& o : objects_)
    for (auto& c : o->components_) scheduler_.StopRoutines(c.get());
  // Systems go while the objects still exist, and objects go after their child links are cut.
  systems_.clear();
  for (auto& o : objects_) o->transform_.children_.clear();
  objects_.clear();
  kept_.clear();
  // Another world may have become current since; it must stay so.
  if (current_ == this) current_ = nullptr;
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
  auto o = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = o.get();
  // The rising number matches the order of objects_ and later decides update order and which
  // objects are too new for a running pass.
  raw->seq_ = nextObjectSeq_++;
  objects_.push_back(std::move(o));
  ++objectsVersion_;
  if (parent) {
    raw->transform_.parent_ = &parent->transform_;
    parent->transform_.children_.push_back(&raw->transform_);
    NoteHierarchyChange();
  }
  return raw;
}

void World::Activate(GameObject* root) {
  // No callback runs in the walk, so the scratch list is free again when RefreshActive calls out.
  std::vector<GameObject*>& stack = activateStack_;
  stack.assign(1, root);
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->inWorld_ = true;
    for (Transform* c : o->transform_.children_) stack.push_back(c->gameObject());
  }
  root->RefreshActive();
}

void World::OnBecameActive(GameObject& o) {
  // Indexed, with the size read again each turn, because Awake and OnEnable may add components and
  // so move the vector's storage.
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (!c.awoken_) {
      // Set before the call, so that a nested activation does not awake the component again. A
      // disabled component is awoken too, but not enabled.
      c.awoken_ = true;
      c.Awake();
      if (!o.activeInHierarchy_) return;  // Awake deactivated its own object
    }
    if (c.enabled_) EnableComponent(c);
  }
}

void World::OnBecameInactive(GameObject& o) {
  for (size_t i = 0; i < o.components_.size(); ++i) DisableComponent(*o.components_[i]);
}

void World::EnableComponent(Component& c) {
  if (c.enableCalled_ || c.pendingRemoval_) return;
  c.enableCalled_ = true;
  NoteStateChange();
  c.OnEnable();
  // The first enabling queues a Start; a later one goes straight back to the update list, unless
  // OnEnable has just disabled the component again.
  if (!c.started_)
    pendingStart_.emplace_back(&c);
  else if (c.enableCalled_)
    AddUpdater(c);
}

// Stops updates and routines before OnDisable. Named delayed calls are left alone here; they are
// cancelled when the component is destroyed.
void World::DisableComponent(Component& c) {
  if (!c.enableCalled_) return;
  c.enableCalled_ = false;
  NoteStateChange();
  RemoveUpdater(c);
  scheduler_.StopRoutines(&c);
  c.OnDisable();
}

bool World::IsTemplate(const GameObject& o) const {
  for (const Transform* t = &o.transform_; t; t = t->parent_)
    if (t->owner_ == templateRoot_) return true;
  return false;
}

void World::Destroy(Object* target, float delay) {
  if (!target) return;
  if (delay > 0) {
    scheduler_.DestroyLater(target, Time::timeAsDouble() + delay);
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(target)) {
    // The same object may be queued twice before the sweep, which skips it once destroyed_ is set.
    if (go == templateRoot_ || go->destroyed_) return;
    destroyQueue_.emplace_back(go);
  } else if (auto* c = dynamic_cast<Component*>(target)) {
    if (!c->pendingRemoval_) componentRemovals_.emplace_back(c);
    // From here the component can't be enabled, is left out of type queries and gets no Update,
    // but OnDisable and OnDestroy wait for the sweep.
    c->pendingRemoval_ = true;
    NoteStateChange();
    RemoveUpdater(*c);
  }
}

void World::RunStarts() {
  // Repeats until nothing is queued, so a component enabled by another's Start is itself started
  // in this same call.
  while (!pendingStart_.empty()) {
    startBatch_.swap(pendingStart_);
    for (auto& r : startBatch_) {
      Component* c = r.get();
      // A component disabled before its turn is dropped; started_ is still false, so enabling it
      // again queues it anew.
      if (!c || c->started_ || !c->enableCalled_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      c->Start();
      if (c->enableCalled_ && !c->pendingRemoval_) AddUpdater(*c);
    }
    startBatch_.clear();
  }
}

bool World::UpdatesBefore(const Component* a, const Component* b) {
  const uint64_t sa = a->owner_->seq_, sb = b->owner_->seq_;
  return sa != sb ? sa < sb : a->order_ < b->order_;
}

void World::AddUpdater(Component& c) {
  if (c.updating_ || !c.HasUpdate()) return;
  c.updating_ = true;
  // The list stays sorted by UpdatesBefore. With the cursor at 3, an insert at 1 moves the running
  // component to 4, and the cursor follows it.
  auto at = std::upper_bound(updaters_.begin(), updaters_.end(), &c, UpdatesBefore);
  const size_t pos = static_cast<size_t>(at - updaters_.begin());
  updaters_.insert(at, &c);
  // One that lands before the running update waits for the next frame, as a scan of the scene
  // that has already passed it would.
  if (runningUpdates_ && pos <= updateCursor_) ++updateCursor_;
}

void World::RemoveUpdater(Component& c) {
  if (!c.updating_) return;
  c.updating_ = false;
  // Finds the component by its sort key, so seq_ and order_ must not change while it is listed. If
  // the one running at 2 removes itself, its successor slides to 2; the cursor drops to 1 and the
  // loop's step lands on 2.
  auto at = std::lower_bound(updaters_.begin(), updaters_.end(), &c, UpdatesBefore);
  const size_t pos = static_cast<size_t>(at - updaters_.begin());
  updaters_.erase(at);
  if (runningUpdates_ && pos <= updateCursor_) --updateCursor_;  // wraps below 0: ++ brings it back
}

void World::RunUpdates() {
  // Objects made during this pass are not updated before the next frame.
  const uint64_t madeBefore = nextObjectSeq_;
  runningUpdates_ = true;
  for (updateCursor_ = 0; updateCursor_ < updaters_.size(); ++updateCursor_) {
    Component* c = updaters_[updateCursor_];
    // The list is sorted by creation, so the first object that is too new ends the pass. If the
    // next number was 10 at the start, objects up to 9 are updated.
    if (c->owner_->seq_ >= madeBefore) break;
    if (profiling_ && watchedType_ && &c->type() == watchedType_)
      UpdateWatched(*c);
    else
      c->Update();
  }
  runningUpdates_ = false;
}

void World::UpdateWatched(Component& c) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point t0 = Clock::now();
  c.Update();
  // Added up over the frame, which is why Step sets it to zero first; the other phases are
  // overwritten.
  profile_.watchedUpdates += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

void World::DestroySubtreeNow(GameObject& o) {
  // Children are torn down before their parent's own components.
  for (Transform* child : o.transform_.children_) DestroySubtreeNow(*child->gameObject());
  for (auto& c : o.components_) {
    DisableComponent(*c);
    scheduler_.CancelInvoke(c.get());
    if (c->awoken_) c->OnDestroy();
    // Stops again, since OnDisable or OnDestroy may have started a routine after DisableComponent
    // stopped them.
    scheduler_.StopRoutines(c.get());
  }
  o.destroyed_ = true;
  o.activeInHierarchy_ = false;
}

void World::Sweep() {
  // OnDisable and OnDestroy may queue further destroys, so both queues are drained until they stay
  // empty.
  while (!componentRemovals_.empty() || !destroyQueue_.empty()) {
    removalBatch_.swap(componentRemovals_);
    for (auto& r : removalBatch_) {
      Component* c = r.get();
      if (!c) continue;
      DisableComponent(*c);
      scheduler_.CancelInvoke(c);
      if (c->awoken_) c->OnDestroy();
      scheduler_.StopRoutines(c);
      auto& list = c->owner_->components_;
      list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }),
                 list.end());
      NoteHierarchyChange();
    }
    removalBatch_.clear();
    destroyBatch_.swap(destroyQueue_);
    bool any = false;
    for (auto& r : destroyBatch_) {
      GameObject* o = r.get();
      if (!o || o->destroyed_) continue;
      DestroySubtreeNow(*o);
      // Only the top of the subtree is unlinked; a parent that lives on must not keep a pointer to
      // it.
      o->transform_.DetachFromParent();
      any = true;
    }
    destroyBatch_.clear();
    if (any) {
      NoteHierarchyChange();
      RemoveDestroyedObjects();
    }
  }
}

void World::Step(float dt) {
  // Reading the clock costs about as much as a small world's frame outside physics, so the
  // phases are timed only when asked.
  using Clock = std::chrono::steady_clock;
  Clock::time_point mark = profiling_ ? Clock::now() : Clock::time_point{};
  auto lap = [this, &mark](double& into) {
    if (!profiling_) return;
    auto now = Clock::now();
    into = std::chrono::duration<double, std::micro>(now - mark).count();
    mark = now;
  };
  current_ = this;
  profile_.watchedUpdates = 0;
  Time::BeginFrame(dt);
  // While paused the frame has no game time: no physics step, no delayed call or routine, and
  // animation advances by 0 (or by the unscaled clock where it asks for it).
  const bool paused = Time::paused();
  const float gameDt = Time::deltaTime();
  RunStarts();
  lap(profile_.starts);
  fixedAccumulator_ += gameDt;
  // Game time worth 2.5 fixed steps runs two and carries half a step over. The small tolerance
  // lets a sum that rounding left just short still count as a step.
  while (fixedAccumulator_ >= Time::kFixedDelta - 1e-6) {
    fixedAccumulator_ -= Time::kFixedDelta;
    for (auto& s : systems_) s->FixedStep(Time::kFixedDelta);
  }
  lap(profile_.physics);
  for (auto& s : systems_) s->ProcessInput();
  lap(profile_.input);
  RunUpdates();
  lap(profile_.updates);
  if (!paused) {
    scheduler_.RunDueCalls(Time::timeAsDouble());
    scheduler_.ResumeRoutines(Time::timeAsDouble());
  }
  lap(profile_.calls);
  for (auto& s : systems_) s->Animate(gameDt);
  lap(profile_.animation);
  for (auto& s : systems_) s->Render();
  lap(profile_.render);
  if (!paused) scheduler_.ResumeEndOfFrameRoutines();
  Sweep();
  for (auto& s : systems_) s->EndFrame();
  lap(profile_.endOfFrame);
}

GameObject* World::Find(std::string_view name) const {
  for (auto& o : objects_)
    if (o->activeInHierarchy_ && !o->destroyed_ && o->name == name) return o.get();
  return nullptr;
}

GameObject* World::FindBySceneId(std::string_view id) const {
  // Inactive objects match too, so templates must be ruled out explicitly; the walk up the parents
  // comes last as the dearest test.
  for (auto& o : objects_)
    if (!o->destroyed_ && o->sceneId == id && !IsTemplate(*o)) return o.get();
  return nullptr;
}

Component* World::FindFirst(const TypeInfo& type, bool includeInactive) const {
  for (auto& o : objects_) {
    if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy_)) continue;
    if (includeInactive && IsTemplate(*o)) continue;
    if (Component* c = o->GetComponent(type)) return c;
  }
  return nullptr;
}

bool World::IsLiveInstance(const TypeInfo& type, const Component& c) {
  // Live means not marked for removal; a disabled component still counts.
  return !c.pendingRemoval_ && type.Includes(c);
}

std::vector<Component*> World::FindAll(const TypeInfo& type, bool includeInactive) const {
  std::vector<Component*> out;
  FindFirstWhere(
      type,
      [&out](Component& c) {
        out.push_back(&c);
        // Refusing every match makes the search visit the whole scene, collecting as it goes.
        return false;
      },
      includeInactive);
  return out;
}

void World::BroadcastApplicationPause(bool paused) {
  // Indexed because the callback may create objects or add components, growing either vector
  // during the loop.
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject* o = objects_[i].get();
    if (!o->activeInHierarchy_) continue;
    for (size_t j = 0; j < o->components_.size(); ++j)
      if (o->components_[j]->enableCalled_) o->components_[j]->OnApplicationPause(paused);
  }
}

}  // namespace pp
