#pragma once
// Plays an AnimatorController on layer 0: parameters, transitions, the current state's time,
// curve sampling and animation events. Deterministic: time only moves through Update.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_sink.h"
#include "platform/anim/animator_controller.h"

namespace pp {

class AnimatorRuntime {
 public:
  // `controller` must not be null. Starts in the default state with default parameters.
  explicit AnimatorRuntime(std::shared_ptr<const AnimatorController> controller);

  // A parameter that does not exist, or has another type, is logged once per name and the call
  // changes nothing (getters return 0 / false).
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;

  // Switches to the state at once, at `normalizedTime` of its clip; its events at that moment
  // fire in the next Update. An unknown state is logged once and nothing changes.
  void Play(std::string_view stateName, float normalizedTime = 0);
  const std::string& CurrentStateName() const;
  // Time in the current state over its clip's length (1 s for a state without a clip); grows
  // past 1 as the state plays on, whether it loops or holds its last frame.
  float NormalizedTime() const;
  // Back to the default state from its start, every parameter at its default.
  void Rebind();
  // What a new runtime of the same controller is: Rebind, nothing pending, nothing warned of.
  void Renew();
  // What a new runtime of `controller` (not null) is, keeping what has been allocated.
  void Renew(std::shared_ptr<const AnimatorController> controller);

  // Takes at most one transition (any-state ones first, then the current state's, each in file
  // order; a fired transition clears the triggers it tests), advances the current state by
  // dt × speed, writes every binding of its clip and fires the events crossed. A looping clip
  // fires its events once per pass; a non-looping one holds its last frame and fires each once.
  // An event handler may call any operation here; after Play or Rebind the events left from the
  // old state are dropped. A nested Update from a handler does nothing.
  void Update(float dt, IAnimationSink& sink);

  const AnimatorController& controller() const { return *controller_; }

 private:
  struct Value {
    int i = 0;  // ints, and 0 / 1 for bools and triggers
    float f = 0;
  };

  int Find(std::string_view name, AnimatorParameterType type) const;
  void LogOnce(std::string_view name, std::string_view problem) const;
  bool Holds(const AnimatorCondition& c) const;
  void TakeTransition();
  void EnterState(int state, float normalizedTime);
  const AnimatorState& State() const { return controller_->states()[current_]; }
  double StateLength() const;
  void CollectEvents(const AnimationClip& clip, double from, double to);
  void CollectRange(const AnimationClip& clip, double lo, bool includeLo, double hi);

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Value> values_;
  int current_ = 0;
  double time_ = 0;       // seconds in the current state, unwrapped
  bool entered_ = true;   // the next Update is the first in this state: events at its start fire
  unsigned entries_ = 0;  // counts EnterState calls, so event delivery notices a switch
  bool updating_ = false;
  std::vector<const AnimationEvent*> pending_;
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace pp
