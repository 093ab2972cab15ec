#pragma once
// Named delayed calls, timed destroys and routines of the components of one world.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace pp {

class Component;
class World;

class Scheduler {
 public:
  explicit Scheduler(World& world);
  ~Scheduler();

  // Calls the operation `op` of `target` at the first frame at or after `due`; with
  // repeatEvery >= 0 again every repeatEvery seconds after that.
  void Invoke(Component* target, std::string op, double due, double repeatEvery = -1);
  // Cancels the named calls of `target`; an empty name cancels all of them.
  void CancelInvoke(const Component* target, std::string_view op = {});
  bool IsInvoking(const Component* target, std::string_view op = {}) const;
  void DestroyLater(Object* target, double due);

  void StartRoutine(Component* owner, Routine routine);
  void StopRoutines(const Component* owner);
  size_t RoutineCount() const;

  // Frame phases.
  void RunDueCalls(double now);
  void ResumeRoutines(double now);
  void ResumeEndOfFrameRoutines();

 private:
  struct Call {
    Ref<Component> target;
    const Component* key;
    std::string op;
    double due;
    double repeat;
    uint64_t seq;
  };
  struct TimedDestroy {
    ObjectSlot target;
    double due;
  };
  struct RoutineEntry {
    Ref<Component> owner;
    const Component* key;
    Routine::Handle handle;
  };
  // Resumes one routine; returns false once it has finished or was stopped while running
  // (its frame is then destroyed).
  bool Step(Routine::Handle h);
  void RemoveFinished();
  void ClearEntry(Routine::Handle h);
  static bool IsReady(const RoutineEntry& r, double now);
  void ResumeWhere(const std::function<bool(const RoutineEntry&)>& ready);

  World& world_;
  std::vector<Call> calls_;
  std::vector<Call> dueCalls_;  // RunDueCalls' batch, kept for its capacity
  std::vector<TimedDestroy> destroys_;
  std::vector<TimedDestroy> dueDestroys_;
  std::vector<RoutineEntry> routines_;
  uint64_t nextSeq_ = 0;
  Routine::Handle running_;
  bool stopRunning_ = false;
};

}  // namespace pp
