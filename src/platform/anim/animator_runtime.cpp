/*
 * Plays a controller one Update at a time: take a transition, move time, write the curves to the
 * sink, gather the events crossed, then fire them. Play, Rebind and transitions all change state
 * through EnterState, which marks the state as just entered and raises a counter. Update uses the
 * mark to include events at the starting moment and the counter to notice that an event handler
 * has switched state. Gathered events are pointers into the clip, which the controller keeps
 * alive.
 */
#include "platform/anim/animator_runtime.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animation_clip.h"
#include "platform/log/log.h"

namespace pp {

namespace {

// A clip shorter than one update would otherwise replay its events without bound.
constexpr double kMaxPassesPerUpdate = 1000;

bool Compare(ConditionMode mode, float value, float threshold) {
  switch (mode) {
    case ConditionMode::Equals:
      return value == threshold;
    case ConditionMode::NotEqual:
      return value != threshold;
    case ConditionMode::Greater:
      return value > threshold;
    case ConditionMode::Less:
      return value < threshold;
    case ConditionMode::If:
    case ConditionMode::IfNot:
      break;
  }
  return false;
}

}  // namespace

AnimatorRuntime::AnimatorRuntime(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
  Rebind();
}

void AnimatorRuntime::LogOnce(std::string_view name, std::string_view problem) const {
  std::string key = std::string(problem) + " '" + std::string(name) + "'";
  // The key holds both problem and name, so one name can be logged once for each kind of problem.
  // insert reports true only for a new key.
  if (warned_.insert(key).second) Log("animator '" + controller_->name() + "': " + key);
}

int AnimatorRuntime::Find(std::string_view name, AnimatorParameterType type) const {
  int i = controller_->FindParameter(name);
  if (i < 0) {
    LogOnce(name, "no parameter");
  } else if (controller_->parameters()[i].type != type) {
    LogOnce(name, "wrong type used for parameter");
    i = -1;
  }
  return i;
}

void AnimatorRuntime::SetTrigger(std::string_view name) {
  if (int i = Find(name, AnimatorParameterType::Trigger); i >= 0) values_[i].i = 1;
}

void AnimatorRuntime::ResetTrigger(std::string_view name) {
  if (int i = Find(name, AnimatorParameterType::Trigger); i >= 0) values_[i].i = 0;
}

void AnimatorRuntime::SetInteger(std::string_view name, int value) {
  if (int i = Find(name, AnimatorParameterType::Int); i >= 0) values_[i].i = value;
}

int AnimatorRuntime::GetInteger(std::string_view name) const {
  int i = Find(name, AnimatorParameterType::Int);
  return i < 0 ? 0 : values_[i].i;
}

void AnimatorRuntime::SetBool(std::string_view name, bool value) {
  if (int i = Find(name, AnimatorParameterType::Bool); i >= 0) values_[i].i = value ? 1 : 0;
}

bool AnimatorRuntime::GetBool(std::string_view name) const {
  int i = Find(name, AnimatorParameterType::Bool);
  return i >= 0 && values_[i].i != 0;
}

void AnimatorRuntime::SetFloat(std::string_view name, float value) {
  if (int i = Find(name, AnimatorParameterType::Float); i >= 0) values_[i].f = value;
}

float AnimatorRuntime::GetFloat(std::string_view name) const {
  int i = Find(name, AnimatorParameterType::Float);
  return i < 0 ? 0 : values_[i].f;
}

void AnimatorRuntime::Play(std::string_view stateName, float normalizedTime) {
  int state = controller_->FindState(stateName);
  if (state < 0) {
    LogOnce(stateName, "no state");
    return;
  }
  // A negative, infinite or NaN start counts as 0. A start of 0.5 in a 2 s clip begins at 1 s.
  EnterState(state, std::isfinite(normalizedTime) ? std::max(normalizedTime, 0.0f) : 0.0f);
}

const std::string& AnimatorRuntime::CurrentStateName() const {
  return State().name;
}

double AnimatorRuntime::StateLength() const {
  const auto& clip = State().clip;
  // The 1 s fallback also covers a clip of length 0 and keeps NormalizedTime from dividing by
  // zero.
  return clip && clip->length > 0 ? clip->length : 1.0;
}

float AnimatorRuntime::NormalizedTime() const {
  return static_cast<float>(time_ / StateLength());
}

void AnimatorRuntime::Renew(std::shared_ptr<const AnimatorController> controller) {
  // The new controller has to be in place first, since the other Renew sizes the values and picks
  // the default state from it.
  controller_ = std::move(controller);
  Renew();
}

void AnimatorRuntime::Renew() {
  pending_.clear();
  warned_.clear();
  updating_ = false;
  Rebind();
}

void AnimatorRuntime::Rebind() {
  const auto& params = controller_->parameters();
  values_.assign(params.size(), Value{});
  for (size_t i = 0; i < params.size(); ++i) {
    // Both fields are filled whatever the type, and the type decides which one is read later. An
    // int with default 2.6 starts at 3.
    values_[i].i = static_cast<int>(std::lround(params[i].defaultValue));
    values_[i].f = params[i].defaultValue;
  }
  EnterState(controller_->defaultState(), 0);
}

void AnimatorRuntime::EnterState(int state, float normalizedTime) {
  // Set before the time is computed, because StateLength reads the current state's clip.
  current_ = state;
  time_ = normalizedTime * StateLength();
  entered_ = true;
  ++entries_;
}

bool AnimatorRuntime::Holds(const AnimatorCondition& c) const {
  const Value& v = values_[c.parameter];
  switch (controller_->parameters()[c.parameter].type) {
    case AnimatorParameterType::Trigger:
    case AnimatorParameterType::Bool:
      // True with If and false with IfNot both make the two sides equal, so one expression covers
      // both modes.
      return (v.i != 0) == (c.mode == ConditionMode::If);
    case AnimatorParameterType::Int:
      return Compare(c.mode, static_cast<float>(v.i), std::round(c.threshold));
    case AnimatorParameterType::Float:
      return Compare(c.mode, v.f, c.threshold);
  }
  return false;
}

void AnimatorRuntime::TakeTransition() {
  const int sources[] = {kAnyState, current_};
  for (int source : sources) {
    for (const auto& t : controller_->transitions()) {
      if (t.from != source) continue;
      if (source == kAnyState && t.to == current_ && !t.canTransitionToSelf) continue;
      // Time has not yet moved in this update, so an exit time crossed now takes effect in the
      // next one.
      if (t.exitTime && NormalizedTime() < *t.exitTime) continue;
      if (!std::all_of(t.conditions.begin(), t.conditions.end(),
                       [this](const AnimatorCondition& c) { return Holds(c); })) {
        continue;
      }
      // Triggers are cleared only when the transition is taken. One whose other conditions fail
      // stays set for later updates.
      for (const auto& c : t.conditions) {
        if (controller_->parameters()[c.parameter].type == AnimatorParameterType::Trigger) {
          values_[c.parameter].i = 0;
        }
      }
      EnterState(t.to, 0);
      return;
    }
  }
}

void AnimatorRuntime::CollectRange(const AnimationClip& clip, double lo, bool includeLo,
                                   double hi) {
  for (const auto& e : clip.events) {
    if (e.time > hi) break;
    // The start is normally left out and the end included, so an event on the border of two
    // updates fires once. includeLo adds the start for a state just entered or a new pass.
    if (e.time > lo || (includeLo && e.time == lo)) pending_.push_back(&e);
  }
}

void AnimatorRuntime::CollectEvents(const AnimationClip& clip, double from, double to) {
  const double length = clip.length;
  if (!State().loop || length <= 0) {
    // Both ends are clamped to the length. Once the clip is held at its end the range is empty,
    // and its last events do not fire again.
    CollectRange(clip, std::min(from, length), entered_, std::min(to, length));
    return;
  }
  const double firstPass = std::floor(from / length);
  const double lastPass = std::floor(to / length);
  // For a 1 s clip moving from 0.8 to 2.3, the passes cover 0.8 to 1, 0 to 1 and 0 to 0.3, the
  // last two including their start. After a huge step the oldest passes are skipped.
  double pass = std::max(firstPass, lastPass - kMaxPassesPerUpdate);
  for (; pass <= lastPass; ++pass) {
    const bool first = pass == firstPass;
    const double lo = first ? from - pass * length : 0;
    const double hi = pass == lastPass ? to - pass * length : length;
    CollectRange(clip, lo, !first || entered_, hi);
  }
}

void AnimatorRuntime::Update(float dt, IAnimationSink& sink) {
  if (updating_) return;
  updating_ = true;
  TakeTransition();
  const AnimatorState& state = State();
  const double from = time_;
  // A negative or non-finite step counts as 0, so time never runs backwards.
  time_ += (std::isfinite(dt) ? std::max(dt, 0.0f) : 0.0f) * state.speed;
  pending_.clear();
  if (state.clip) {
    const AnimationClip& clip = *state.clip;
    const double length = clip.length;
    // Only the sampling time is wrapped or clamped: 2.3 s in a looping 1 s clip samples at 0.3.
    // time_ keeps growing, as exit times and pass counting need.
    double t = length <= 0 ? 0 : state.loop ? std::fmod(time_, length) : std::min(time_, length);
    for (size_t i = 0; i < clip.curves.size(); ++i) {
      const CurveBinding& b = clip.curves[i];
      sink.SetProperty(state.firstTrack + i, b, b.curve.Evaluate(static_cast<float>(t)));
    }
    CollectEvents(clip, from, time_);
  }
  // Cleared before events fire, because a handler may call Play, which sets it again for the new
  // state's first update.
  entered_ = false;
  const unsigned entries = entries_;
  for (const AnimationEvent* e : pending_) {
    sink.FireEvent(*e);
    // Entering the same state again also raises the counter, so a restart drops the remaining
    // events too.
    if (entries_ != entries) break;
  }
  updating_ = false;
}

}  // namespace pp
