#pragma once
// The scene: owns every game object, runs the life cycle and the frame loop.
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/game_object.h"
#include "platform/core/scheduler.h"

namespace pp {

class TypeInfo;

// Wall time of the phases of the last frame, in microseconds, for benchmarks (see
// World::SetProfiling).
struct FrameProfile {
  double starts = 0, physics = 0, input = 0, updates = 0, calls = 0, animation = 0, render = 0,
         endOfFrame = 0;
  double watchedUpdates = 0;  // the part of `updates` spent in the watched class (SetWatchedType)
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world game code talks to; there is one at a time.
  static World* current() { return current_; }

  // Builds an object that does not take part in the life cycle until Activate.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // Lets a built subtree take part: the active part is created (Awake) and enabled at once and
  // starts before its next frame.
  void Activate(GameObject* root);

  // A copy that does not take part in the life cycle until Activate (see Instantiate).
  GameObject* CloneDetached(const GameObject& original, GameObject* parent);
  // Copies an object with its subtree and components. With a parent the copy keeps the
  // original's local placement under it; otherwise it lands at the scene root where the
  // original is in the world.
  GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, Vec3 position, Vec3 eulerAngles,
                          GameObject* parent = nullptr);

  // Takes effect at the end of the frame (after `delay` seconds when positive).
  void Destroy(Object* target, float delay = 0);

  // One frame: starts, fixed steps, input, updates, delayed calls and routines, animation,
  // drawing, end-of-frame routines, the sweep of destroyed objects.
  void Step(float dt);

  // Queries. "First" is creation order.
  GameObject* Find(std::string_view name) const;  // an active object by name
  GameObject* FindBySceneId(std::string_view id) const;
  Component* FindFirst(const TypeInfo& type, bool includeInactive = false) const;
  std::vector<Component*> FindAll(const TypeInfo& type, bool includeInactive = false) const;
  // The first of FindAll's components for which `pred` holds, without building the list.
  template <class Pred>
  Component* FindFirstWhere(const TypeInfo& type, Pred&& pred, bool includeInactive = false) const {
    for (auto& o : objects_) {
      if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy_)) continue;
      if (includeInactive && IsTemplate(*o)) continue;
      for (auto& c : o->components_)
        if (IsLiveInstance(type, *c) && pred(*c)) return c.get();
    }
    return nullptr;
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (auto& o : objects_) {
      if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy_)) continue;
      if (includeInactive && IsTemplate(*o)) continue;
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  bool IsTemplate(const GameObject& o) const;

  // Inactive holder of template objects: they never run.
  GameObject* templateRoot() const { return templateRoot_; }
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  Scheduler& scheduler() { return scheduler_; }

  void AddSystem(std::unique_ptr<EngineSystem> s) { systems_.push_back(std::move(s)); }
  template <class S>
  S* GetSystem() const {
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<S*>(s.get())) return t;
    return nullptr;
  }

  // Moves on whenever a parent link or a component list changes anywhere in this world, so
  // that what is found by path or by component can be kept until it does.
  uint64_t hierarchyVersion() const { return hierarchyVersion_; }
  void NoteHierarchyChange() { ++hierarchyVersion_; }
  // Moves on whenever a component is enabled, disabled or marked for removal, or an object
  // changes layer: what depends on which components are live can be kept until it does.
  uint64_t stateVersion() const { return stateVersion_; }
  // Moves on whenever an object joins or leaves objects(): what is picked from the scene by
  // something fixed when an object is made (its tag, its name) can be kept until it does.
  uint64_t objectsVersion() const { return objectsVersion_; }
  void NoteStateChange() { ++stateVersion_; }

  void BroadcastApplicationPause(bool paused);
  // Times the phases of every later frame into lastFrameProfile(); off by default.
  void SetProfiling(bool on) { profiling_ = on; }
  // While profiling, the Updates of components whose type() is `type` are also timed on their
  // own (FrameProfile::watchedUpdates); nullptr watches none.
  void SetWatchedType(const TypeInfo* type) { watchedType_ = type; }
  const FrameProfile& lastFrameProfile() const { return profile_; }

  // Life cycle, used by GameObject and Component.
  void OnBecameActive(GameObject& o);
  void OnBecameInactive(GameObject& o);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);

 private:
  static bool IsLiveInstance(const TypeInfo& type, const Component& c);
  void RunStarts();
  void RunUpdates();
  void UpdateWatched(Component& c);
  // The list of components whose Update runs this frame: started, enabled, not being removed,
  // with an Update of their own; in scene order (objects by creation, then components as added).
  void AddUpdater(Component& c);
  void RemoveUpdater(Component& c);
  static bool UpdatesBefore(const Component* a, const Component* b);
  void Sweep();
  void DestroySubtreeNow(GameObject& o);
  // Copying (world_copies.cpp).
  static uint64_t KindKey(const GameObject& o);
  GameObject* CloneTree(const GameObject& src);
  GameObject* ReuseKeptObject(const GameObject& src);
  void RemapCopiedReferences();
  // Takes the destroyed objects out of the scene, keeping what can be reused.
  void RemoveDestroyedObjects();

  static World* current_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  uint64_t nextObjectSeq_ = 1;
  std::vector<Component*> updaters_;
  size_t updateCursor_ = 0;  // RunUpdates' position in updaters_ while it runs
  bool runningUpdates_ = false;
  GameObject* templateRoot_ = nullptr;
  Scheduler scheduler_{*this};
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  // Each queue has a batch beside it that the running pass works through; swapping the two
  // and clearing the batch keeps both buffers' capacity from frame to frame.
  std::vector<Ref<Component>> pendingStart_, startBatch_;
  std::vector<Ref<GameObject>> destroyQueue_, destroyBatch_;
  std::vector<Ref<Component>> componentRemovals_, removalBatch_;
  double fixedAccumulator_ = 0;
  uint64_t hierarchyVersion_ = 1;
  uint64_t stateVersion_ = 1;
  uint64_t objectsVersion_ = 1;
  FrameProfile profile_;
  bool profiling_ = false;
  const TypeInfo* watchedType_ = nullptr;
  // Scratch of copying and activation, kept for its capacity.
  std::vector<std::pair<const Object*, Object*>> copyMap_;  // sorted for RemapContext
  std::vector<GameObject*> activateStack_;
  // Destroyed objects kept with their components for reuse by later copies, by the classes of
  // their components (see world_copies.cpp).
  std::unordered_map<uint64_t, std::vector<std::unique_ptr<GameObject>>> kept_;
  size_t keptObjects_ = 0;
};

}  // namespace pp
