/*
 * Runs delayed operation calls, timed destroys and coroutine routines, driven by a caller that
 * passes in the current time. Queued calls are found again by sequence number, because an
 * operation may change the queue while a batch runs. Routine entries own their coroutine frames; a
 * finished or stopped one only has its handle emptied, and the entry is erased once no routine is
 * running.
 */
#include "platform/core/scheduler.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "platform/core/type_info.h"
#include "platform/core/world.h"
#include "platform/log/log.h"

namespace pp {

namespace {

// The argument list of a named call, built once at start-up: an empty JSON array is a heap
// object.
const Json kNoArgs = Json::array();

}  // namespace

Scheduler::Scheduler(World& world) : world_(world) {
  // The batches of the calls and destroys due in one frame; a frame with more grows them once.
  dueCalls_.reserve(16);
  dueDestroys_.reserve(16);
}

// Coroutine handles do not free their frames, so those still suspended are destroyed here.
Scheduler::~Scheduler() {
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
}

void Scheduler::Invoke(Component* target, std::string op, double due, double repeatEvery) {
  if (!target) return;
  if (!target->type().FindOp(op)) {
    Log("Invoke: " + target->type().name + " has no operation '" + op + "'");
    return;
  }
  // The target is kept twice: the Ref tells whether it still exists, the raw pointer is only
  // compared. The sequence number identifies the call and breaks ties.
  calls_.push_back({target, target, std::move(op), due, repeatEvery, nextSeq_++});
}

void Scheduler::CancelInvoke(const Component* target, std::string_view op) {
  std::erase_if(calls_,
                [&](const Call& c) { return c.key == target && (op.empty() || c.op == op); });
}

bool Scheduler::IsInvoking(const Component* target, std::string_view op) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return c.key == target && c.target.get() && (op.empty() || c.op == op);
  });
}

size_t Scheduler::RoutineCount() const {
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                           [](const RoutineEntry& r) { return bool(r.handle); }));
}

void Scheduler::DestroyLater(Object* target, double due) {
  // Keeps the slot rather than the pointer, so a target already gone when the time comes is
  // skipped.
  destroys_.push_back({target->slot(), due});
}

void Scheduler::RunDueCalls(double now) {
  // Calls added while this batch runs wait for a later frame.
  const uint64_t limit = nextSeq_;
  // Works on copies, since an operation may add or cancel calls and invalidate iterators into
  // calls_.
  std::vector<Call>& due = dueCalls_;
  due.clear();
  for (const Call& c : calls_)
    if (c.due <= now && c.seq < limit) due.push_back(c);
  std::sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  for (const Call& d : due) {
    auto it =
        std::find_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.seq == d.seq; });
    if (it == calls_.end()) continue;  // cancelled by an earlier call of this batch
    Component* target = it->target.get();
    if (!target) {
      calls_.erase(it);
      continue;
    }
    if (it->repeat >= 0) {
      // Counts from the planned time, not from now: due 2.0 with repeat 0.5, run at 2.1, is next
      // due at 2.5. The minimum step moves a zero repeat forward too. Rescheduling before the call
      // lets the operation cancel its own repetition.
      it->due += std::max(it->repeat, 1e-4);
      it->seq = nextSeq_++;
    } else {
      // Removed before the call, so the operation can queue itself again.
      calls_.erase(it);
    }
    if (const OpInfo* op = target->type().FindOp(d.op)) {
      Json ignored;
      op->call(*target, kNoArgs, LoadContext{}, ignored);
    }
  }
  due.clear();
  std::erase_if(calls_, [](const Call& c) { return !c.target.get(); });

  std::vector<TimedDestroy>& ready = dueDestroys_;
  ready.clear();
  for (const TimedDestroy& t : destroys_)
    if (t.due <= now) ready.push_back(t);
  // Taken off the list before anything is destroyed. Destroys requested by the calls above are
  // included if already due.
  std::erase_if(destroys_, [now](const TimedDestroy& t) { return t.due <= now; });
  for (const TimedDestroy& t : ready)
    if (Object* o = Object::Resolve(t.target)) world_.Destroy(o);
  ready.clear();
}

void Scheduler::StartRoutine(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return;
  if (!owner || !owner->isActiveAndEnabled()) {
    Log("a routine could not start: its object is inactive");
    h.destroy();
    return;
  }
  // Listed before its first step, which runs at once, so that StopRoutines can find it from inside
  // the routine.
  routines_.push_back({owner, owner, h});
  if (!Step(h)) ClearEntry(h);
  RemoveFinished();
}

bool Scheduler::Step(Routine::Handle h) {
  // Saved and restored because a routine may start another one while it runs.
  Routine::Handle outer = std::exchange(running_, h);
  bool outerStop = std::exchange(stopRunning_, false);
  // Default for a suspension that sets no other wait: ready at the next ResumeRoutines.
  h.promise().wait = WaitNextFrame{};
  h.resume();
  bool alive = !h.done() && !stopRunning_;
  running_ = outer;
  stopRunning_ = outerStop;
  if (!alive) h.destroy();
  return alive;
}

// The frame may already be destroyed, so the handle is only compared, never used.
void Scheduler::ClearEntry(Routine::Handle h) {
  for (auto& r : routines_)
    if (r.handle == h) r.handle = {};
}

void Scheduler::StopRoutines(const Component* owner) {
  for (auto& r : routines_) {
    if (r.key != owner || !r.handle) continue;
    if (r.handle == running_)
      stopRunning_ = true;  // destroyed once it has suspended
    else
      r.handle.destroy();
    r.handle = {};
  }
}

void Scheduler::RemoveFinished() {
  if (running_) return;  // an outer pass still walks the list by index
  std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle; });
}

// An empty WaitUntil condition counts as met; end-of-frame waits are left to
// ResumeEndOfFrameRoutines.
bool Scheduler::IsReady(const RoutineEntry& r, double now) {
  if (!r.handle) return false;
  return std::visit(
      [now](const auto& s) {
        using S = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<S, WaitSecondsState>)
          return now >= s.until;
        else if constexpr (std::is_same_v<S, WaitUntilState>)
          return !s.done || s.done();
        else if constexpr (std::is_same_v<S, WaitEndOfFrameState>)
          return false;
        else
          return true;
      },
      r.handle.promise().wait);
}

void Scheduler::ResumeWhere(const std::function<bool(const RoutineEntry&)>& ready) {
  // Routines started during the pass are appended beyond this count and have already taken their
  // first step, so they wait for a later pass. Indexing survives the vector growing.
  const size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    Routine::Handle h = routines_[i].handle;
    if (!h) continue;
    if (!routines_[i].owner.get()) {
      h.destroy();
      routines_[i].handle = {};
      continue;
    }
    if (!ready(routines_[i])) continue;
    if (!Step(h)) ClearEntry(h);
  }
  RemoveFinished();
}

void Scheduler::ResumeRoutines(double now) {
  ResumeWhere([now](const RoutineEntry& r) { return IsReady(r, now); });
}

void Scheduler::ResumeEndOfFrameRoutines() {
  ResumeWhere([](const RoutineEntry& r) {
    return std::holds_alternative<WaitEndOfFrameState>(r.handle.promise().wait);
  });
}

}  // namespace pp
