/*
 * Builds an immutable animator controller from JSON, given directly or read from a file. LoadFile
 * parses the text and passes it to FromJson, which runs a reader over it and turns a ContentError
 * into one log line and a null result. The reader works in dependency order: parameters and clips
 * first, then states, then the default state and transitions, which refer to the earlier lists by
 * name. Names become indices here, so a finished controller holds no unresolved reference.
 */
#include "platform/anim/animator_controller.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/anim/animation_clip.h"
#include "platform/anim/json_read.h"
#include "platform/log/log.h"

namespace pp {

namespace {

using namespace anim_json;

constexpr std::string_view kAnyStateName = "AnyState";

template <typename T>
int IndexByName(const std::vector<T>& items, std::string_view name) {
  // The first match wins, which RequireUniqueNames relies on.
  auto it = std::find_if(items.begin(), items.end(), [&](const T& x) { return x.name == name; });
  return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

template <typename T>
void RequireUniqueNames(const std::vector<T>& items, const char* kind) {
  for (size_t i = 0; i < items.size(); ++i) {
    // An item whose name is first found at an earlier index is a duplicate. For names a, b, a the
    // third item finds index 0 instead of 2 and is rejected.
    if (IndexByName(items, items[i].name) != static_cast<int>(i)) {
      throw ContentError(std::string("two ") + kind + "s named '" + items[i].name + "'");
    }
  }
}

AnimatorParameterType ParseType(const std::string& s) {
  if (s == "int") return AnimatorParameterType::Int;
  if (s == "float") return AnimatorParameterType::Float;
  if (s == "bool") return AnimatorParameterType::Bool;
  if (s == "trigger") return AnimatorParameterType::Trigger;
  throw ContentError("unknown parameter type '" + s + "' (int, float, bool or trigger)");
}

AnimatorParameter ParseParameter(const nlohmann::json& j) {
  AnimatorParameter p{Text(Member(j, "name"), "name"), ParseType(Text(Member(j, "type"), "type"))};
  auto d = j.find("default");
  if (d != j.end()) {
    // Any parameter type may give its default as a boolean or a number; both are stored as a
    // float, true as 1.
    p.defaultValue = d->is_boolean() ? (d->get<bool>() ? 1.0f : 0.0f) : Number(*d, "default");
  }
  return p;
}

ConditionMode ParseMode(const std::string& s) {
  static const std::pair<const char*, ConditionMode> kModes[] = {
      {"if", ConditionMode::If},           {"ifNot", ConditionMode::IfNot},
      {"equals", ConditionMode::Equals},   {"notEqual", ConditionMode::NotEqual},
      {"greater", ConditionMode::Greater}, {"less", ConditionMode::Less}};
  for (const auto& [text, mode] : kModes) {
    if (s == text) return mode;
  }
  throw ContentError("unknown condition mode '" + s +
                     "' (if, ifNot, equals, notEqual, greater or less)");
}

// Rejects pairs that could not be evaluated sensibly: a trigger can only be tested for being set,
// and floats have no equality test.
bool ModeFits(ConditionMode mode, AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Trigger:
      return mode == ConditionMode::If;
    case AnimatorParameterType::Bool:
      return mode == ConditionMode::If || mode == ConditionMode::IfNot;
    case AnimatorParameterType::Int:
      return mode != ConditionMode::If && mode != ConditionMode::IfNot;
    case AnimatorParameterType::Float:
      return mode == ConditionMode::Greater || mode == ConditionMode::Less;
  }
  return false;
}

}  // namespace

// Builds a controller from JSON; every fault throws ContentError naming where it is.
class AnimatorControllerReader {
 public:
  AnimatorControllerReader(const AnimatorController::ClipResolver& resolver)
      : resolver_(resolver) {}

  std::shared_ptr<AnimatorController> Read(const nlohmann::json& j, std::string_view source) {
    if (!j.is_object()) throw ContentError("a controller must be an object");
    auto c = std::make_shared<AnimatorController>();
    // The lambdas and helpers below look names up through c_, so it must be set before the lists
    // are parsed.
    c_ = c.get();
    c->name_ = Optional(j, "name", std::string(source), Text);
    c->parameters_ = ParseList<AnimatorParameter>(j, "parameters", ParseParameter);
    RequireUniqueNames(c->parameters_, "parameter");
    // Read before the states, because Clip searches this list for the names that states give.
    clips_ =
        ParseList<std::shared_ptr<const AnimationClip>>(j, "clips", [](const nlohmann::json& cj) {
          return std::make_shared<const AnimationClip>(AnimationClip::ParseJson(cj));
        });
    c->states_ =
        ParseList<AnimatorState>(j, "states", [this](const nlohmann::json& s) { return State(s); });
    // This also makes the fallback default state, index 0, a valid one.
    if (c->states_.empty()) throw ContentError("a controller needs at least one state");
    RequireUniqueNames(c->states_, "state");
    for (AnimatorState& s : c->states_) {
      // Gives each state its own range of track numbers. Clips with 3, 0 and 2 curves get
      // firstTrack 0, 3 and 3, and trackCount ends at 5. Two states that share a clip still get
      // separate tracks.
      s.firstTrack = c->trackCount_;
      if (s.clip) c->trackCount_ += s.clip->curves.size();
    }
    c->defaultState_ = Optional(j, "defaultState", 0, [this](const nlohmann::json& s, auto key) {
      try {
        return StateIndex(Text(s, key));
      } catch (const ContentError& e) {
        // StateIndex knows only the state's name, so the key is put in front of its message to
        // show where the fault is.
        throw ContentError(std::string(key) + ": " + e.what());
      }
    });
    c->transitions_ = ParseList<AnimatorTransition>(
        j, "transitions", [this](const nlohmann::json& t) { return Transition(t); });
    return c;
  }

 private:
  std::shared_ptr<const AnimationClip> Clip(const nlohmann::json& j) {
    // A clip written inside a state belongs to that state alone: it isn't added to clips_, so
    // other states can't name it.
    if (j.is_object()) return std::make_shared<const AnimationClip>(AnimationClip::ParseJson(j));
    const std::string name = Text(j, "clip");
    // The controller's own clips come before the resolver's, so a local clip hides an outside one
    // of the same name.
    for (const auto& clip : clips_) {
      if (clip->name == name) return clip;
    }
    auto found = resolver_ ? resolver_(name) : nullptr;
    if (!found) throw ContentError("no clip named '" + name + "'");
    return found;
  }

  AnimatorState State(const nlohmann::json& j) {
    AnimatorState s;
    s.name = Text(Member(j, "name"), "name");
    // A state of this name could not be told from the any-state source when a transition's 'from'
    // is read.
    if (s.name == kAnyStateName) throw ContentError("'AnyState' is reserved for transitions");
    auto clip = j.find("clip");
    if (clip != j.end()) s.clip = Clip(*clip);
    s.speed = Optional(j, "speed", 1.0f, Number);
    if (s.speed < 0) throw ContentError("state '" + s.name + "': 'speed' must not be negative");
    // The state's own flag overrides the clip's; without either, the state doesn't loop.
    s.loop = Optional(j, "loop", s.clip && s.clip->loop, Flag);
    return s;
  }

  int StateIndex(const std::string& name) const {
    int i = c_->FindState(name);
    if (i < 0) throw ContentError("no state named '" + name + "'");
    return i;
  }

  AnimatorCondition Condition(const nlohmann::json& j) const {
    const std::string name = Text(Member(j, "param"), "param");
    AnimatorCondition c{c_->FindParameter(name)};
    if (c.parameter < 0) throw ContentError("no parameter named '" + name + "'");
    // An omitted mode means If, which ModeFits refuses for ints and floats, so conditions on those
    // must state their mode.
    c.mode = Optional(j, "mode", ConditionMode::If,
                      [](const nlohmann::json& m, auto key) { return ParseMode(Text(m, key)); });
    if (!ModeFits(c.mode, c_->parameters_[c.parameter].type)) {
      throw ContentError("mode does not fit the type of parameter '" + name + "'");
    }
    // Comparisons require a threshold; for If and IfNot one in the JSON is ignored and the field
    // stays 0.
    if (c.mode != ConditionMode::If && c.mode != ConditionMode::IfNot) {
      c.threshold = Number(Member(j, "threshold"), "threshold");
    }
    return c;
  }

  AnimatorTransition Transition(const nlohmann::json& j) const {
    AnimatorTransition t;
    const std::string from = Text(Member(j, "from"), "from");
    // The any-state name is accepted as a source only. As a target it goes to StateIndex, which
    // throws because no state may bear it.
    t.from = from == kAnyStateName ? kAnyState : StateIndex(from);
    t.to = StateIndex(Text(Member(j, "to"), "to"));
    t.conditions = ParseList<AnimatorCondition>(
        j, "conditions", [this](const nlohmann::json& c) { return Condition(c); });
    auto exit = j.find("exitTime");
    if (exit != j.end()) {
      // A missing exitTime leaves the optional empty, which is different from 0. There is no upper
      // bound, so values above 1 are accepted.
      t.exitTime = Number(*exit, "exitTime");
      if (*t.exitTime < 0) throw ContentError("'exitTime' must not be negative");
    }
    t.canTransitionToSelf = Optional(j, "canTransitionToSelf", true, Flag);
    return t;
  }

  // Held by reference, so the resolver must outlive the reader; FromJson uses the reader as a
  // temporary within one call.
  const AnimatorController::ClipResolver& resolver_;
  AnimatorController* c_ = nullptr;
  std::vector<std::shared_ptr<const AnimationClip>> clips_;
};

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(
    const nlohmann::json& j, std::string_view source, const ClipResolver& resolver) {
  try {
    return AnimatorControllerReader(resolver).Read(j, source);
  } catch (const ContentError& e) {
    // A half-built controller is dropped with the exception, so callers get a complete one or
    // null.
    Log("animator controller '" + std::string(source) + "' rejected: " + e.what());
    return nullptr;
  }
}

std::shared_ptr<const AnimatorController> AnimatorController::LoadFile(
    const std::filesystem::path& path, const ClipResolver& resolver) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log("animator controller '" + path.string() + "' cannot be opened");
    return nullptr;
  }
  // Parsed from memory: nlohmann reads a stream a character at a time.
  std::ostringstream text;
  text << in.rdbuf();
  // With exceptions off, a syntax error yields a discarded value, which is tested next.
  auto j = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    Log("animator controller '" + path.string() + "' is not valid JSON");
    return nullptr;
  }
  // The file name without its extension serves as source, and as the controller's name if the JSON
  // gives none: "chef.json" becomes "chef".
  return FromJson(j, path.stem().string(), resolver);
}

int AnimatorController::FindParameter(std::string_view name) const {
  return IndexByName(parameters_, name);
}

int AnimatorController::FindState(std::string_view name) const {
  return IndexByName(states_, name);
}

}  // namespace pp
